// pexa-host [--doc FILE] --steps FILE --out DIR [--plugin PATH]
// Runs a step list through the plug-in and writes what came of it into DIR: replies.jsonl, the
// panel events the plug-in pushed (events.jsonl), the log, the notifiers the host sent
// (notifications.txt), the keys that reached the host (keys.txt), the documents that writeDocument
// steps asked for, and the current document
// as document.json and document.png (none when the steps closed every document), and the host's
// own lines in host.log (what an SVG import left out or refused, the fonts it substituted, the
// resolution of a page too large to draw at one pixel a point). The host's
// application folder is C:\Application (DIR/drives/C/Application), with the extension-framework
// library in it. The Windows build has no renderer and writes no document.png; its Documents
// folder stays the user's own.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "simhost/folders.h"
#include "simhost/host.h"
#include "simhost/io/document_json.h"
#ifdef _WIN32
#include "platform/win32.h"
#else
#include "simhost/io/svg_import.h"
#include "simhost/render/renderer.h"
#endif
#include "simhost/steps.h"
#include "simhost/ui/tool_events.h"
#include "simhost/ui/folders.h"
#include "simhost/ui/panel_events.h"

namespace fs = std::filesystem;

namespace {

int Usage(const std::string& why) {
  std::cerr << "pexa-host: " << why << "\n"
            << "usage: pexa-host [--doc FILE] --steps FILE --out DIR [--plugin PATH]\n";
  return 2;
}

std::string DefaultPluginPath(const char* argv0) {
#ifdef _WIN32
  WCHAR buffer[32768];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  fs::path self = length > 0 && length < 32768 ? fs::path(std::wstring(buffer, length)) : fs::absolute(argv0);
  return (self.parent_path() / "PexaRur.dll").string();
#else
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0);
  return (self.parent_path() / "PexaRur.so").string();
#endif
}

// Writes one result file; false, with the reason on stderr, when it could not be written.
bool WriteResult(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (out) return true;
  std::cerr << "pexa-host: cannot write " << path.string() << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string docPath, stepsPath, outDir, pluginPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = arg == "--doc" ? value(docPath)
              : arg == "--steps" ? value(stepsPath)
              : arg == "--out" ? value(outDir)
              : arg == "--plugin" ? value(pluginPath)
              : false;
    if (!ok) return Usage("bad argument: " + arg);
  }
  if (stepsPath.empty() || outDir.empty()) return Usage("--steps and --out are required");
  if (pluginPath.empty()) pluginPath = DefaultPluginPath(argv[0]);

  std::error_code ec;
  if (fs::is_directory(stepsPath, ec)) return Usage("cannot read the steps file " + stepsPath + ": it is a folder");
  std::ifstream steps(stepsPath, std::ios::binary);
  if (!steps) return Usage("cannot read the steps file " + stepsPath);
  // The plug-in's disk: drive C: under DIR/drives, with the usual Documents and temporary folders.
  const fs::path drives = fs::absolute(fs::path(outDir) / "drives");
  const fs::path documents = drives / "C" / "Users" / "Pexa" / "Documents";
  const fs::path temp = drives / "C" / "Users" / "Pexa" / "AppData" / "Local" / "Temp";
  for (const fs::path& folder : {documents, temp})
    if (fs::create_directories(folder, ec); ec) return Usage("cannot create " + outDir + ": " + ec.message());
  fs::remove(temp / "PexaRur.log", ec);
  simhost::SetPluginFolders(drives.string(), temp.string(), documents.string());

  simhost::Host host;
  std::vector<std::string> hostLines;
  host.Service<simhost::HostFolders>().application = (drives / "C" / "Application").string();
  host.Service<simhost::PanelEventsLibrary>().Install(host);
  if (!docPath.empty()) {
    try {
      bool svg = docPath.size() > 4 && docPath.compare(docPath.size() - 4, 4, ".svg") == 0;
#ifdef _WIN32
      // SVG import, like the renderer, is a Linux component.
      if (svg) throw simhost::DocumentFormatError("SVG documents open only on the Linux build");
      host.OpenDocument(simhost::LoadDocumentFile(docPath));
#else
      host.OpenDocument(svg ? simhost::ImportSvgFile(docPath, &hostLines) : simhost::LoadDocumentFile(docPath));
#endif
    } catch (const simhost::DocumentFormatError& e) {
      std::cerr << "pexa-host: cannot open the document: " << e.what() << "\n";
      return 1;
    }
  }
  std::string error;
  if (!host.LoadPlugin(pluginPath, &error)) {
    std::cerr << "pexa-host: cannot load the plug-in: " << error << "\n";
    return 1;
  }
  ASErr startup = host.Startup();
  std::cout << "startup: " << startup << "\n";

  simhost::StepRunner runner(host);
  runner.SetOutputFolder(outDir);
  std::string line;
  int lineNumber = 0;
  int status = 0;
  try {
    while (std::getline(steps, line)) {
      ++lineNumber;
      if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // a byte-order mark
      size_t before = runner.Replies().size();
      runner.Run(line, lineNumber);
      if (runner.Replies().size() > before) std::cout << runner.Replies().back() << "\n";
    }
  } catch (const simhost::StepError& e) {
    std::cerr << "pexa-host: " << e.what() << "\n";
    status = 1;
  }
  if (steps.bad()) {
    std::cerr << "pexa-host: cannot read the steps file " << stepsPath << " after line " << lineNumber << "\n";
    status = 1;
  }
  host.Shutdown();

  std::string replies;
  for (const auto& r : runner.Replies()) replies += r + "\n";
  if (!WriteResult(fs::path(outDir) / "replies.jsonl", replies)) status = 1;
  std::string events;
  for (const auto& e : host.Service<simhost::PanelEventsLibrary>().events) events += e.Json() + "\n";
  if (!WriteResult(fs::path(outDir) / "events.jsonl", events)) status = 1;
  if (!WriteResult(fs::path(outDir) / "PexaRur.log", host.LogText())) status = 1;
  std::string notifications;
  for (const auto& n : host.Notifications()) notifications += n + "\n";
  if (!WriteResult(fs::path(outDir) / "notifications.txt", notifications)) status = 1;
  std::string keys;
  for (const auto& k : host.Service<simhost::CanvasInput>().keysSeen) keys += k + "\n";
  if (!WriteResult(fs::path(outDir) / "keys.txt", keys)) status = 1;
  auto writeHostLog = [&] {
    std::string log;
    for (const std::string& l : hostLines) log += l + "\n";
    for (const std::string& l : host.HostLog()) log += l + "\n";
    if (!WriteResult(fs::path(outDir) / "host.log", log)) status = 1;
    return status;
  };
  if (!host.HasDocument()) return writeHostLog();
  // Each form of the document is written even when the other one fails.
  auto attempt = [&](auto write) {
    try {
      write();
    } catch (const std::exception& e) {
      std::cerr << "pexa-host: " << e.what() << "\n";
      status = 1;
    }
  };
  attempt([&] { simhost::SaveDocumentFile(host.CurrentDocument(), (fs::path(outDir) / "document.json").string()); });
#ifdef _WIN32
  std::cerr << "pexa-host: document.png is not written: the renderer is built on Linux only\n";
#else
  attempt([&] {
    simhost::RenderOptions options;
    options.notes = &hostLines;
    double scale = simhost::ExportPng(host.CurrentDocument(), (fs::path(outDir) / "document.png").string(), options);
    if (scale != 1)
      hostLines.push_back("png: document.png drawn at " + std::to_string(scale) +
                          " pixels a point: the page is larger than the renderer draws at one");
  });
#endif
  return writeHostLog();
}
