#pragma once
// A visitor made of lambdas, for std::visit over the variants the engine uses:
//   std::visit(engine::Overloaded{[](const A&) {...}, [](const B&) {...}}, value);

namespace engine {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace engine
