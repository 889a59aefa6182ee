// The simulated host: loads the plug-in, sends it messages and serves its suites.
// One Host is current per process at a time (the basic suite's C functions reach it).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ai_messages.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_document.h"
#include "simhost/document/document.h"
#include "simhost/suite_registry.h"

namespace simhost {

class HostWindows;

// The value behind a document handle of the Document suites.
using AIDocumentHandleValue = uintptr_t;

struct ScriptReply {
  ASErr code = 0;     // what PluginMain returned
  std::string reply;  // the output string's text after the message (UTF-8)
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host& Current();
  static bool HasCurrent();

  // The plug-in: linked into the same program, or a shared library found through PluginMain.
  void Link(PluginMainFn pluginMain);
  bool LoadPlugin(const std::string& path, std::string* error);
  bool Loaded() const { return pluginMain_ != nullptr; }

  // Messages. Startup and Shutdown send "SP Interface" messages.
  ASErr Startup();
  ASErr Shutdown();
  ASErr Send(const char* caller, const char* selector, void* message);
  // A message sent while the plug-in is inside a suite call of another one: no transaction of its
  // own, its changes belong to the message under way.
  ASErr SendWithin(const char* caller, const char* selector, void* message);
  // Runs after each message of Send (not one sent within another message) once it is over.
  void SetMessageEpilogue(std::function<void()> run) { messageEpilogue_ = std::move(run); }
  ScriptReply Script(const std::string& selector, const std::string& request);

  // A message header as the host fills it; without the basic suite when asked.
  SPMessageData Header(bool withBasic = true);
  SPPluginRef PluginRef() const { return pluginRef_; }
  SPBasicSuite* Basic() { return &basic_; }

  SuiteRegistry& Suites() { return suites_; }

  // Documents, owned by the host and listed in the order they were opened. The host starts with
  // one new document (Document::New). CurrentDocument() is the current one (std::logic_error
  // when none is open).
  Document& CurrentDocument();
  bool HasDocument() const { return current_ < documents_.size(); }
  // Replaces the current document with `doc` (opens it when none is open); the previous one and
  // every handle into it are gone.
  void OpenDocument(std::unique_ptr<Document> doc);
  // Opens another document window and makes it current.
  void AddDocument(std::unique_ptr<Document> doc);
  size_t DocumentCount() const { return documents_.size(); }
  Document& DocumentAt(size_t index) { return *documents_.at(index).doc; }
  // Handles of open documents; a closed document's handle finds nothing (-1).
  AIDocumentHandleValue DocumentHandle(size_t index) const { return documents_.at(index).serial; }
  long IndexOfDocument(AIDocumentHandleValue handle) const;
  // The current document's handle; 0 when none is open.
  AIDocumentHandleValue CurrentDocumentHandle() const { return HasDocument() ? documents_[current_].serial : 0; }
  bool ActivateDocument(size_t index);
  bool CloseDocument(size_t index);

  // Undo as the host does it: each message but "SP Interface" ones is one transaction; what it
  // changed becomes one undo entry (none when the Undo suite made it silent). A message sent
  // while another is delivered opens none of its own: its changes join the outer message's.
  void SetSilentUndo(bool silent) { silentUndo_ = silent; }
  // Steps back or forward one entry of the current document, announcing it first.
  bool Undo();
  bool Redo();

  // Host clock ticks: each one delivers "AI Timer" to the active timers whose period is up.
  void Tick(int count = 1);

  // Notifiers the host sent, in order: after a message that changed the selection, "AI Art
  // Selection Changed Notifier"; the art, "AI Art Properties Changed Notifier"; either, "AI
  // Document Changed Notifier"; the key object, "AI Alignment Key Art Changed Notifier"; and
  // those of opening, switching and closing documents and of undo and redo.
  const std::vector<std::string>& Notifications() const { return notifications_; }
  void ClearNotifications() { notifications_.clear(); }
  // Records the notification and sends "AI Notifier" to every active notifier of `type`, in the
  // order they were added. One raised while a notifier is being delivered waits until that
  // delivery is over (never delivered recursively); a chain of notifications that keeps raising
  // more stops being delivered after kMaxQueuedNotifications, though all are still recorded.
  // The number of "AI Notifier" messages this call sent (0 when it only queued).
  int Notify(const std::string& type);
  static constexpr size_t kMaxQueuedNotifications = 256;

  // What the host itself reports, once per line: fonts it substituted ("font "X" is not
  // available; using "DejaVuSans"").
  void Note(const std::string& line);
  const std::vector<std::string>& HostLog() const { return hostLog_; }

  // Everything the plug-in holds of the host: suites, dictionary references, memory handles and
  // host strings, one "what: count" line each; empty when all were given back.
  std::vector<std::string> Outstanding();

  // Per-host state of the suites, created on first use: Service<UnicodeStrings>() and so on.
  // Every suite call reaches some, so each type has a slot of its own, found without a search.
  template <class T>
  T& Service() {
    std::shared_ptr<void>& slot = ServiceSlot(SlotOf<T>());
    if (!slot) {
      auto holder = std::make_shared<T>();
      slot = std::shared_ptr<void>(holder, holder.get());
    }
    return *static_cast<T*>(slot.get());
  }

  // The service of type T if one was created, else null.
  template <class T>
  T* FindService() {
    const size_t at = SlotOf<T>();
    return at < services_.size() ? static_cast<T*>(services_[at].get()) : nullptr;
  }

  // The log the plug-in wrote into the temporary folder ("" when there is none).
  std::string LogText() const;

  // The application window and the host control-bar window (null without a desktop).
  const HostWindows& Windows() const { return *windows_; }

 private:
  struct OpenDocument_ {
    std::unique_ptr<Document> doc;
    AIDocumentHandleValue serial;
  };
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NewServiceSlot();
    return slot;
  }
  static size_t NewServiceSlot();
  std::shared_ptr<void>& ServiceSlot(size_t at) {
    if (at >= services_.size()) services_.resize(at + 1);
    return services_[at];
  }
  void Opened(std::unique_ptr<Document> doc);
  void Finish(Document& doc, uint64_t revision);
  void ViewsFollow();
  std::vector<std::pair<std::string, long>> HandleCounts();
  SuiteRegistry suites_;
  std::vector<OpenDocument_> documents_;
  size_t current_ = SIZE_MAX;
  AIDocumentHandleValue nextSerial_ = 1;
  bool silentUndo_ = false;
  int messageDepth_ = 0;  // messages being delivered, the outermost first
  std::vector<std::string> notifications_;
  std::vector<std::string> queuedNotifications_;
  bool delivering_ = false;
  std::vector<std::string> hostLog_;
  SPBasicSuite basic_{};
  SPPluginRef pluginRef_;
  PluginMainFn pluginMain_ = nullptr;
  void* library_ = nullptr;
  std::vector<std::shared_ptr<void>> services_;  // by SlotOf
  std::unique_ptr<HostWindows> windows_;
  std::function<void()> messageEpilogue_;
};

// Installs every suite the simulated host offers (simhost/suites/).
void InstallStandardSuites(Host& host);

}  // namespace simhost
