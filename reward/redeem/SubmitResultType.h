#pragma once

namespace reward {

// What the result panel reports.
enum class SubmitResultType {
  EmailError = 0,
  AccountError = 1,
  SubmitSuccess = 2,
  SubmitFailed = 3,
  AddressError = 4
};

}  // namespace reward
