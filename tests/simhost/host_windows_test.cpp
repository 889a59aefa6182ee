// The host's windows on Linux: the stand-in has no desktop, so there are none, and the host says why.
#include <gtest/gtest.h>

#include "simhost/host.h"
#include "simhost/ui/host_windows.h"
#include "tests/support/test_env.h"

#ifndef _WIN32
namespace {

TEST(HostWindows, NoneWithoutADesktop) {
  pexa_test::TestFolder folder;
  simhost::Host host;
  EXPECT_EQ(host.Windows().application(), nullptr);
  EXPECT_EQ(host.Windows().controlBar(), nullptr);
  EXPECT_EQ(host.Windows().creationError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

}  // namespace
#endif
