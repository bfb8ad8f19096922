#include "scan/mpi/rank_worker.h"

#include <csignal>
#include <memory>

#include "proof/interrupt.h"
#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"

namespace {

constexpr int kDamagedMessage = 2;

int InterruptStatus() { return 128 + (InterruptSignal() == 0 ? SIGINT : InterruptSignal()); }

ScanRunSettings SettingsOf(const ScanMessage& scan, const CellProver& prover) {
  ScanRunSettings settings;
  settings.out_dir = scan.out_dir;
  settings.chosen = scan.chosen;
  settings.only.insert(scan.only.begin(), scan.only.end());
  settings.prover = prover;
  settings.prover_jobs = scan.prover_jobs;
  return settings;
}

}  // namespace

int RunCellWorker(const CellProver& prover) {
  InstallInterruptHandlers();
  RankMessage message;
  if (!ReceiveUnlessInterrupted(&message)) return InterruptStatus();
  if (message.tag == kQuitTag) return 0;
  ScanMessage scan;
  if (message.tag != kScanTag || !DecodeScan(message.text, &scan)) return kDamagedMessage;
  const ScanGeometry geometry(scan.damping, scan.forcing, scan.n, scan.m, scan.deepest);
  const ScanRunSettings settings = SettingsOf(scan, prover);
  SendToRank(0, kReadyTag, "");
  while (true) {
    if (!ReceiveUnlessInterrupted(&message)) return InterruptStatus();
    if (message.tag == kQuitTag) return 0;
    ResultMessage result;
    if (message.tag != kCellTag || !ReadCellName(message.text, &result.id) || !geometry.Contains(result.id)) {
      return kDamagedMessage;
    }
    result.end = ProveScanCell(geometry, settings, result.id, &result.record, &result.why);
    SendToRank(0, kResultTag, EncodeResult(result));
    if (result.end == ScanEnd::kInterrupted) return InterruptStatus();
  }
}
