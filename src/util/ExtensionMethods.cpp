#include "util/ExtensionMethods.h"

#include <memory>

namespace salvo {

engine::WaitUntil ExtensionMethods::GetAwaiter(engine::AsyncOperation& asyncOp) {
  // The completion source: set by the operation's event, read by the waiting routine. Shared,
  // so either side may go first.
  auto completed = std::make_shared<bool>(asyncOp.IsDone());
  if (!*completed)
    asyncOp.completed.Add(engine::HandlerId::Key(completed.get()),
                          [completed](engine::AsyncOperation&) { *completed = true; });
  auto isCompleted = [completed] { return *completed; };
  return engine::WaitUntil{isCompleted};
}

}  // namespace salvo
