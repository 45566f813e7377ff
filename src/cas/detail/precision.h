#pragma once
// GiNaC's float precision is one global setting; Precision sets it for one scope.
#include <ginac/ginac.h>

namespace cas::detail {

// Raises GiNaC's working precision for the lifetime of the object.
class Precision {
  public:
    explicit Precision(long digits) : saved_(GiNaC::Digits) { GiNaC::Digits = digits; }
    ~Precision() { GiNaC::Digits = saved_; }
    Precision(const Precision&) = delete;
    Precision& operator=(const Precision&) = delete;

  private:
    long saved_;
};

}  // namespace cas::detail
