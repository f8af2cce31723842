/*
 * Keeps a queue of texts, each stamped with the store's revision when it was added. Add and Update
 * release those the written revision has reached, and OnDestroy waits for the rest.
 */
#include "progress/WrittenLines.h"

#include <utility>

#include "engine/platform/KeyValueStore.h"

namespace salvo {

WrittenLines::WrittenLines(engine::KeyValueStore& store, Tell tell)
    : _store(store), _tell(std::move(tell)) {}

void WrittenLines::Add(std::string line) {
  _lines.push_back({_store.Revision(), std::move(line)});
  TellWritten();
}

void WrittenLines::TellWritten() {
  if (_lines.empty()) return;
  const unsigned long long written = _store.WrittenRevision();
  const bool failed = _store.Failed();
  while (!_lines.empty() && (failed || _lines.front().revision <= written)) {
    // Taken off the queue before _tell runs, so a callback that adds or flushes lines cannot tell
    // this one twice.
    Line line = std::move(_lines.front());
    _lines.pop_front();
    _tell(line.text);
  }
}

void WrittenLines::TellAll() {
  if (_lines.empty()) return;
  _store.WaitWritten();
  while (!_lines.empty()) {
    Line line = std::move(_lines.front());
    _lines.pop_front();
    _tell(line.text);
  }
}

void WrittenLines::Update() {
  TellWritten();
}

void WrittenLines::OnDestroy() {
  TellAll();
}

}  // namespace salvo
