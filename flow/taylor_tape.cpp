/*
 * Appends operations to the tape being recorded and classifies its nodes afterwards. A handle
 * carries only a node number, so its operators find the tape through a per-thread pointer, which
 * RecordWith sets around the call of the right-hand side and restores before the marking pass.
 */
#include "flow/taylor_tape.h"

#include "flow/taylor_ctrl.h"

thread_local TaylorTape* TaylorTape::recording_ = nullptr;

int TaylorTape::Append(TapeOp op, int a, int b, const INTERVAL& c) {
  TaylorTape* t = recording_;
  if (t == nullptr) FlowFatalError("TaylorTape: operation on a Taylor handle outside a recording");
  if (t->size >= kCapacity) FlowFatalError("TaylorTape: right-hand side too long for the tape");
  TapeNode& n = t->nodes[t->size];
  n.op = op;
  n.a = a;
  n.b = b;
  n.c = c;
  return t->size++;
}

void TaylorTape::MarkAffineNodes() {
  for (int i = 0; i < size; ++i) {
    const TapeNode& n = nodes[i];
    switch (n.op) {
      case TapeOp::kVariable:
        // Tests the output node's op, not its affine flag: that node may come later and be
        // unmarked. Affine would not suffice either: y_0' = y_1 with y_1' = 2 makes y_0 quadratic.
        affine[i] = nodes[output[n.a]].op == TapeOp::kConstant;
        break;
      case TapeOp::kConstant:
        affine[i] = true;
        break;
      case TapeOp::kConstTimes:
      case TapeOp::kTimesConst:
      case TapeOp::kNegate:
        affine[i] = affine[n.a];
        break;
      case TapeOp::kAdd:
      case TapeOp::kSub:
        affine[i] = affine[n.a] && affine[n.b];
        break;
      default:
        affine[i] = false;
        break;
    }
  }
}
