#pragma once
// TScopeExitVo: runs an action when the scope it guards ends, by return or by exception, so an
// undo (EndUpdate, EnableControls, a restored flag) is written once beside what it undoes.
// Invariants: the action runs at most once, and never after Release(). When the scope ends by an
// exception the action still runs, but an error it raises itself is dropped: the error already on
// its way out is the one the caller sees (a destructor cannot raise a second one). When the
// scope ends normally, an error of the action reaches the caller as usual.
#include <exception>
#include <type_traits>
#include <utility>

namespace vorlane {

template <typename F>
class [[nodiscard]] TScopeExitVo
{
public:
    explicit TScopeExitVo(F Action) noexcept(std::is_nothrow_move_constructible_v<F>)
        : FAction(std::move(Action)), FUncaught(std::uncaught_exceptions())
    {
    }
    TScopeExitVo(const TScopeExitVo&) = delete;
    TScopeExitVo& operator=(const TScopeExitVo&) = delete;

    ~TScopeExitVo() noexcept(false)
    {
        if (!FActive)
            return;
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FAction();
            } catch (...) {
            }
            return;
        }
        FAction();
    }

    //! The scope succeeded in a way that needs no undo: the action will not run.
    void Release() noexcept { FActive = false; }

private:
    F FAction;
    int FUncaught;
    bool FActive = true;
};

//! `const auto Restore = MakeScopeExit([&] { EndUpdate(); });`
template <typename F>
[[nodiscard]] TScopeExitVo<std::decay_t<F>> MakeScopeExit(F&& Action)
{
    return TScopeExitVo<std::decay_t<F>>(std::forward<F>(Action));
}

} // namespace vorlane
