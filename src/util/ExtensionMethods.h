#pragma once

#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"

namespace salvo {

class ExtensionMethods {
 public:
  // Lets a routine wait for an engine operation that reports its end by its `completed` event:
  //   co_await ExtensionMethods::GetAwaiter(request.SendWebRequest());
  // It goes on in the first routine phase after completion, with no result: the caller reads
  // errors from the operation itself. The operation must outlive the wait.
  static engine::WaitUntil GetAwaiter(engine::AsyncOperation& asyncOp);
};

}  // namespace salvo
