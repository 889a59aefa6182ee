// The suites the simulated host offers; each lives in its own file.
#include "simhost/host.h"

namespace simhost {

void InstallBlocksSuite(Host& host);
void InstallUnicodeStringSuites(Host& host);
void InstallPluginsSuite(Host& host);
void InstallAppContextSuite(Host& host);

void InstallStandardSuites(Host& host) {
  InstallBlocksSuite(host);
  InstallUnicodeStringSuites(host);
  InstallPluginsSuite(host);
  InstallAppContextSuite(host);
}

}  // namespace simhost
