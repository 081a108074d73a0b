/*
 * Pairs a one-shot answer slot between a waiting Prompt and the PromptReply that fills it. pending
 * creates one shared cell, and the reply holds it weakly and keeps only the first answer. The
 * prompt takes that answer out. Until an answer is taken, destroying or move-assigning over a
 * prompt runs its on_drop callback once.
 */
#include "skeinframe/text_prompt.hpp"

namespace skeinframe {

void PromptReply::send(PromptAnswer answer) const {
    const std::optional<PromptCell> cell = cell_.upgrade();
    // The prompt side is gone, so the answer is dropped.
    if (!cell) return;
    const RefMut<std::optional<PromptAnswer>> slot = cell->borrow_mut();
    // A later send never overwrites the first answer.
    if (!slot->has_value()) *slot = std::move(answer);
}

std::pair<Prompt, PromptReply> Prompt::pending(std::function<void()> on_drop) {
    const PromptCell cell = PromptCell::make();
    PromptReply reply(cell);
    return {Prompt(cell, std::move(on_drop)), std::move(reply)};
}

Prompt::Prompt(PromptCell answer, std::function<void()> on_drop)
    : answer_(std::move(answer)), on_drop_(std::move(on_drop)) {}

// The moved-from prompt still shares the cell but loses the callback, so only this one fires on
// drop.
Prompt::Prompt(Prompt&& other) noexcept : answer_(other.answer_), on_drop_(std::exchange(other.on_drop_, nullptr)) {}

Prompt& Prompt::operator=(Prompt&& other) noexcept {
    if (this != &other) {
        abandon();
        answer_ = other.answer_;
        on_drop_ = std::exchange(other.on_drop_, nullptr);
    }
    return *this;
}

Prompt::~Prompt() { abandon(); }

void Prompt::abandon() noexcept {
    // The callback is cleared before it runs, so a second abandon does nothing.
    if (std::function<void()> callback = std::exchange(on_drop_, nullptr)) callback();
}

std::optional<PromptAnswer> Prompt::answer() {
    const RefMut<std::optional<PromptAnswer>> slot = answer_.borrow_mut();
    if (!slot->has_value()) return std::nullopt;
    // An answered prompt no longer counts as abandoned, so its destructor runs nothing.
    on_drop_ = nullptr;
    return std::exchange(*slot, std::nullopt);
}

std::string debug_text(const Prompt& prompt) {
    std::string out = "Prompt { answer: ";
    const Ref<std::optional<PromptAnswer>> slot = prompt.answer_.borrow();
    if (!slot->has_value()) {
        out += "pending";
    } else if (!**slot) {
        out += "declined";
    } else {
        out += '"';
        out += ***slot;
        out += '"';
    }
    out += prompt.open() ? ", open: true }" : ", open: false }";
    return out;
}

}  // namespace skeinframe
