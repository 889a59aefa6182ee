/*
 * Lets the plug-in name itself: SetPluginName fills the host's PluginRecord, and the suite's other
 * entries stay as UnimplementedTable made them.
 */
#include "simhost/suites/plugins.h"

#include "sdk/suites/sp_plugins.h"
#include "simhost/host.h"
#include "simhost/suites/unimplemented.h"

namespace simhost {
namespace {
ASErr SetPluginName(SPPluginRef plugin, const char* name) {
  Host& host = Host::Current();
  if (plugin != host.PluginRef() || name == nullptr) return kBadParameterCode;
  host.Service<PluginRecord>().name = name;
  // Counts repeats of the same name too, but not refused calls.
  ++host.Service<PluginRecord>().nameSetCount;
  return kNoErr;
}
}  // namespace

void InstallPluginsSuite(Host& host) {
  SPPluginsSuite suite = UnimplementedTable<SPPluginsSuite>();
  suite.SetPluginName = SetPluginName;
  host.Suites().OfferStruct(kSPPluginsSuite, kSPPluginsSuiteVersion, suite);
}

}  // namespace simhost
