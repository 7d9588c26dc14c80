#pragma once
// One callable made of several lambdas, for std::visit over a variant:
// std::visit(Overloaded {[](double) {...}, [](const QString&) {...}}, value).

namespace zorvan {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace zorvan
