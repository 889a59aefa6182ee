#include "simhost/host.h"

#include <dlfcn.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/win32sim/win32sim.h"
#include "simhost/suites/unicode_strings.h"

namespace simhost {
namespace {
Host* current = nullptr;

ASErr BasicAcquire(const char* name, int32_t version, const void** suite) {
  return Host::Current().suites().Acquire(name, version, suite);
}
ASErr BasicRelease(const char* name, int32_t version) { return Host::Current().suites().Release(name, version); }

// A stable, recognisable value for the host's handle of the plug-in.
struct SPPluginTag {
  int unused;
};
SPPluginTag pluginTag;
}  // namespace

Host::Host() : document_(Document::New()), pluginRef_(reinterpret_cast<SPPluginRef>(&pluginTag)) {
  if (current != nullptr) throw std::logic_error("only one simulated host may run at a time");
  current = this;
  basic_.AcquireSuite = BasicAcquire;
  basic_.ReleaseSuite = BasicRelease;
  InstallStandardSuites(*this);
}

Host::~Host() {
  if (library_ != nullptr) dlclose(library_);
  current = nullptr;
}

Host& Host::Current() {
  if (current == nullptr) throw std::logic_error("no simulated host is running");
  return *current;
}

bool Host::HasCurrent() { return current != nullptr; }

void Host::OpenDocument(std::unique_ptr<Document> doc) {
  if (doc == nullptr) throw std::invalid_argument("no document to open");
  document_ = std::move(doc);
}

void Host::Link(PluginMainFn pluginMain) { pluginMain_ = pluginMain; }

bool Host::LoadLibrary(const std::string& path, std::string* error) {
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    if (error) *error = dlerror();
    return false;
  }
  auto fn = reinterpret_cast<PluginMainFn>(dlsym(lib, "PluginMain"));
  if (fn == nullptr) {
    if (error) *error = "the library exports no PluginMain: " + path;
    dlclose(lib);
    return false;
  }
  if (library_ != nullptr) dlclose(library_);
  library_ = lib;
  pluginMain_ = fn;
  return true;
}

SPMessageData Host::Header(bool withBasic) {
  SPMessageData d{};
  d.check = kSPValidMessageCheck;
  d.self = pluginRef_;
  d.basic = withBasic ? &basic_ : nullptr;
  return d;
}

ASErr Host::Send(const char* caller, const char* selector, void* message) {
  if (pluginMain_ == nullptr) throw std::logic_error("no plug-in is loaded");
  return pluginMain_(caller, selector, message);
}

ASErr Host::Startup() {
  SPMessageData d = Header();
  return Send(kSPInterfaceCaller, kSPInterfaceStartupSelector, &d);
}

ASErr Host::Shutdown() {
  SPMessageData d = Header();
  return Send(kSPInterfaceCaller, kSPInterfaceShutdownSelector, &d);
}

ScriptReply Host::Script(const std::string& selector, const std::string& request) {
  UnicodeStrings& strings = Service<UnicodeStrings>();
  AIScriptMessage message{};
  message.d = Header();
  message.input = strings.Make(request);
  message.output = strings.Make("");
  ScriptReply result;
  result.code = Send(kCallerAIScriptMessage, selector.c_str(), &message);
  result.reply = strings.Text(message.output);
  strings.Dispose(message.input);
  strings.Dispose(message.output);
  return result;
}

std::string Host::LogText() const {
  std::string root = win32sim::TempRoot();
  if (root.empty()) return {};
  std::ifstream in(root + "/PexaRur.log", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace simhost
