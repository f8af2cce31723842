// salvo-backend: the game's reference backend, for development, tests and a look at what the
// game reports.
//
//   salvo-backend --port P --db FILE [--bind ADDR] [--groups FILE] [--token-lifetime S]
//                 [--client-id ID] [--assets DIR]
//   salvo-backend --db FILE --summary
//
// The client secret it checks comes from SALVO_CLIENT_SECRET, the variable the game reads its
// own from, so one export serves both; there is no built-in one. It listens on 127.0.0.1
// unless --bind says otherwise, and stops cleanly on SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/BackendServer.h"
#include "backend/RemoteGroups.h"
#include "backend/SqliteBackendStore.h"
#include "content/Configs.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/RunOptions.h"
#include "util/WarningSink.h"

namespace {

using engine::Flag;
using Takes = engine::Flag::Takes;
using salvo::backend::BackendServer;
using salvo::backend::BackendStore;

// This list goes to AssetFolder::Choose, and main later loads the same path below the chosen
// folder, so the two must name the same file.
constexpr std::string_view kAssetFiles[] = {"config/remote_defaults.json"};

// main compares the parsed names with these strings one by one. A flag added here needs a branch
// there as well, or it is accepted and has no effect.
constexpr Flag kFlags[] = {
    {"--port", Takes::VALUE, "P", "the port to listen on (0: a free one, printed)",
     "a port number"},
    {"--db", Takes::VALUE, "FILE", "the SQLite database of what the backend keeps", "a file"},
    {"--bind", Takes::VALUE, "ADDR", "the address to listen on (default 127.0.0.1)", "an address"},
    {"--groups", Takes::VALUE, "FILE",
     "remote-value variant groups: a JSON array of objects over the defaults (default: one)",
     "a groups file"},
    {"--token-lifetime", Takes::VALUE, "S", "seconds an access token lasts (default 3600)",
     "a number of seconds"},
    {"--client-id", Takes::VALUE, "ID", "the client id the game sends (default mobile_app_1)",
     "a client id"},
    {"--summary", Takes::NOTHING, "", "print what the database holds as one JSON object and exit",
     ""},
    {"--assets", Takes::VALUE, "DIR",
     "the assets folder, for the remote defaults (default: the installed one, else the source "
     "tree's)",
     "a folder"},
    {"--help", Takes::NOTHING, "", "print this list of flags and exit", ""},
};

std::string Usage() {
  return "usage: salvo-backend --port P --db FILE [--bind ADDR] [--groups FILE] "
         "[--token-lifetime S] [--client-id ID] [--assets DIR]\n"
         "       salvo-backend --db FILE --summary\n"
         "The client secret comes from SALVO_CLIENT_SECRET.\n"
         "flags:\n" +
         engine::FlagLines(kFlags);
}

// Exit code 2 stands for a wrong or incomplete invocation. Failures of the store, the groups file
// or the binding return 1 from main instead.
int Fail(const std::string& why) {
  std::fprintf(stderr, "salvo-backend: %s\n", why.c_str());
  return 2;
}

// In the order a reader looks for them: the counts, then the events, the levels, the campaigns.
nlohmann::ordered_json SummaryJson(const BackendStore::Summary& s) {
  // The listed kinds start at 0, so they are printed even when none arrived, and in this order. A
  // kind outside the list follows them, in alphabetical order.
  nlohmann::ordered_json events = nlohmann::ordered_json::object();
  for (const char* kind : {"start_level", "end_level", "event_fails", "event_steps", "ads_int",
                           "add_track", "push_open"})
    events[kind] = 0;
  for (const auto& [kind, count] : s.events)
    events[kind] = count;
  // By level number, not as text: "10" after "9".
  std::vector<std::pair<long long, std::string>> order;
  for (const auto& [level, counts] : s.levels) {
    long long n = 0;
    // A level that does not parse as a number sorts as -1, ahead of the numbered ones, and equal
    // numbers fall back to their text. The text is kept beside the number because it is the key
    // into s.levels.
    order.push_back({engine::ParseNumber(level, n) ? n : -1, level});
  }
  std::sort(order.begin(), order.end());
  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  for (const auto& [n, level] : order) {
    const BackendStore::LevelCounts& counts = s.levels.at(level);
    nlohmann::ordered_json row = {{"started", counts.started}};
    for (const auto& [status, count] : counts.finished)
      row[status.empty() ? "unknown" : status] = count;
    levels[level] = row;
  }
  nlohmann::ordered_json out;
  out["token_requests"] = s.tokenRequests;
  out["visits"] = s.visits;
  out["devices"] = s.devices;
  out["events"] = events;
  out["levels"] = levels;
  out["campaigns"] = s.campaigns;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  salvo::InstallWarningSink();
  engine::Result<std::vector<engine::GivenFlag>> given = engine::ParseFlags(argc, argv, kFlags);
  if (!given.Ok()) {
    std::fprintf(stderr, "salvo-backend: %s\n%s", given.Error().ToString().c_str(),
                 Usage().c_str());
    return 2;
  }
  // Zero is a valid request for a free port, so -1 marks a port that was not given.
  int port = -1;
  std::string db, bind = "127.0.0.1", groupsFile;
  std::optional<std::string> assets;
  bool summary = false;
  BackendServer::Options options;
  for (const engine::GivenFlag& flag : *given) {
    const std::string value = flag.value.value_or(std::string());
    // Flags act in the order of the list, so a bad value ahead of --help ends the run with 2
    // before the help is printed.
    if (flag.name == "--help") {
      std::printf("%s", Usage().c_str());
      return 0;
    } else if (flag.name == "--port") {
      // The range check keeps the value within the 16 bits a TCP port has.
      if (!engine::ParseNumber(value, port) || port < 0 || port > 65535)
        return Fail("--port takes a port number from 1 to 65535 (0: a free one)");
    } else if (flag.name == "--db") {
      db = value;
    } else if (flag.name == "--bind") {
      bind = value;
    } else if (flag.name == "--groups") {
      groupsFile = value;
    } else if (flag.name == "--token-lifetime") {
      if (!engine::ParseNumber(value, options.tokenLifetimeSeconds) ||
          options.tokenLifetimeSeconds < 0)
        return Fail("--token-lifetime takes a number of seconds from 0");
    } else if (flag.name == "--client-id") {
      options.clientId = value;
    } else if (flag.name == "--summary") {
      summary = true;
    } else if (flag.name == "--assets") {
      assets = value;
    }
  }
  engine::Result<std::filesystem::path> folder =
      engine::AssetFolder::Choose(assets, "--assets", kAssetFiles);
  if (!folder.Ok()) return Fail(folder.Error().ToString());
  if (db.empty()) return Fail("--db FILE is needed");

  engine::Result<std::unique_ptr<salvo::backend::SqliteBackendStore>> store =
      salvo::backend::SqliteBackendStore::Open(db);
  if (!store.Ok()) {
    std::fprintf(stderr, "salvo-backend: %s\n", store.Error().ToString().c_str());
    return 1;
  }
  if (summary) {
    // ReadSummary throws when the store fails; without the catch the exception would leave main
    // and end the process without the exit code 1.
    try {
      // By default dump throws on text that is not valid UTF-8. The replace handler prints U+FFFD
      // in its place, so one odd value cannot cost the whole summary.
      std::printf("%s\n",
                  SummaryJson((*store)->ReadSummary())
                      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                      .c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "salvo-backend: %s: %s\n", db.c_str(), e.what());
      return 1;
    }
    return 0;
  }
  // Checked only now because a summary run needs neither a port nor a client secret.
  if (port < 0) return Fail("--port P is needed (or --summary)");
  const char* secret = std::getenv(salvo::Configs::CLIENT_SECRET_ENV);
  // A variable that is set but empty counts as missing.
  if (!secret || !*secret)
    return Fail(std::string("no client secret: set ") + salvo::Configs::CLIENT_SECRET_ENV +
                " (the game reads its own from it too)");
  options.clientSecret = secret;

  engine::Result<salvo::backend::RemoteGroups> groups =
      groupsFile.empty()
          ? salvo::backend::RemoteGroups::Load(*folder / "config" / "remote_defaults.json")
          : salvo::backend::RemoteGroups::Load(*folder / "config" / "remote_defaults.json",
                                               groupsFile);
  if (!groups.Ok()) {
    std::fprintf(stderr, "salvo-backend: %s\n", groups.Error().ToString().c_str());
    return 1;
  }

  // The worker threads inherit a mask without the stop signals; this thread waits for them.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  // Blocking has to come before the server starts its threads, since a thread takes its mask from
  // the one that creates it. sigwait below also needs the signals blocked: otherwise their default
  // action would end the process before Stop runs.
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  options.log = [](std::string_view line) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "salvo-backend: %.*s\n", static_cast<int>(line.size()), line.data());
  };
  // Read before the next line moves the groups away.
  const std::size_t groupCount = groups->Count();
  // The server works on the store by reference. The store is declared earlier in main and so is
  // destroyed after the server.
  BackendServer server(**store, std::move(groups).Value(), options);
  std::string why;
  // Binding is a step of its own before Start, so an address or port that cannot be had ends the
  // run before any serving begins.
  if (!server.Bind(bind, port, why)) {
    std::fprintf(stderr, "salvo-backend: %s\n", why.c_str());
    return 1;
  }
  server.Start();
  // Prints the server's own port rather than the requested one, which may be 0.
  std::fprintf(stderr, "salvo-backend: listening on %s:%d, %zu variant group%s\n", bind.c_str(),
               server.Port(), groupCount, groupCount == 1 ? "" : "s");
  int signal = 0;
  // The main thread sleeps here until a stop signal arrives. As the signal is taken by a normal
  // call and not in a handler, printing and stopping the server afterwards are ordinary code.
  sigwait(&stops, &signal);
  std::fprintf(stderr, "salvo-backend: stopping\n");
  server.Stop();
  return 0;
}
