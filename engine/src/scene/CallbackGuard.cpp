// On the scene floor although the guard is the ground's: a report names the failing component
// and its object by the object's path in the scene.
#include "engine/core/CallbackGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Sites are pushed for every hook of every frame: a fixed array, no allocation. Deeper nesting
// than this still works; only the deepest sites go unnamed.
constexpr int kMaxSites = 64;
thread_local CallbackSite sites[kMaxSites];
thread_local int depth = 0;

CallbackGuard::Reporter& TheReporter() {
  static CallbackGuard::Reporter reporter;
  return reporter;
}

unsigned long long failures = 0;

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string PathOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->Parent())
    chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

std::string Describe(const CallbackSite& site) {
  std::string text = site.kind ? site.kind : "callback";
  const GameObject* object = site.object;
  if (site.component && site.component->IsAlive()) {
    text += " of " + TypeName(typeid(*site.component));
    if (!object) object = &site.component->gameObject();
  }
  if (object && object->IsAlive()) text += " on '" + PathOf(*object) + "'";
  return text;
}

}  // namespace

CallbackGuard::Scope::Scope(const CallbackSite& site) {
  if (depth < kMaxSites) sites[depth] = site;
  ++depth;
}

CallbackGuard::Scope::~Scope() {
  --depth;
}

std::string CallbackGuard::DescribeSites() {
  std::string where;
  for (int i = std::min(depth, kMaxSites) - 1; i >= 0; --i) {
    if (!where.empty()) where += " <- ";
    where += Describe(sites[i]);
  }
  return where.empty() ? std::string("a callback") : where;
}

void CallbackGuard::ReportCurrent() noexcept {
  try {
    CallbackFailure failure;
    try {
      throw;
    } catch (const std::exception& e) {
      failure.message = e.what();
    } catch (...) {
      failure.message = "an exception that is not a std::exception";
    }
    failure.where = DescribeSites();
    ++failures;
    Diagnostics::Warn("exception in " + failure.where + ": " + failure.message);
    if (const Reporter& reporter = TheReporter()) reporter(failure);
  } catch (...) {
    // Reporting must never throw out of a catch: the failure is dropped rather than the game.
  }
}

CallbackGuard::Reporter CallbackGuard::SetReporter(Reporter reporter) {
  Reporter previous = std::move(TheReporter());
  TheReporter() = std::move(reporter);
  return previous;
}

unsigned long long CallbackGuard::Failures() {
  return failures;
}

}  // namespace engine
