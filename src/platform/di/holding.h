#pragma once

#include <memory>

// Wraps a new object whose constructor takes its inputs by reference or
// pointer: the returned pointer keeps those inputs alive for as long as the
// object lives, and releases them only after deleting it.
//
//   binder.singleton<GetConnectionStateService>([](Injector &i) {
//       auto serial = i.get<UpsSerialService>();
//       return holding<GetConnectionStateService>(new GetConnectionStateServiceImpl(*serial), serial);
//   });
template <typename T, typename... Inputs>
std::shared_ptr<T> holding(T *object, std::shared_ptr<Inputs>... inputs)
{
    return std::shared_ptr<T>(object, [inputs...](T *created) { delete created; });
}
