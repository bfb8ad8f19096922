// The ten statements the checker knows, by the names the certificates use.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace check {

enum class Statement { Cond11, Cond12, Cond13, Cond21, Cond22, Cond23, Cond31, Cond32, Cond33, Cond4 };

constexpr std::array<Statement, 10> kAllStatements = {
    Statement::Cond11, Statement::Cond12, Statement::Cond13, Statement::Cond21, Statement::Cond22,
    Statement::Cond23, Statement::Cond31, Statement::Cond32, Statement::Cond33, Statement::Cond4};

std::string NameOf(Statement statement);
std::optional<Statement> StatementNamed(const std::string& name);

}  // namespace check
