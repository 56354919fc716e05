#pragma once
// The testserver's VXSign checks under the tests' names; they live in testserver_core, where
// the testserver program plugs them in too.

#include "sign_checks.h"

namespace test {

using testserver::checkBodySign;
using testserver::checkQuerySign;

}  // namespace test
