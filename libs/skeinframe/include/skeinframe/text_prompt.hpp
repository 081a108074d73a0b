#pragma once
// How a text field asks a host service for a text instead of taking keys: the service answers
// through a `PromptReply` whenever it likes; the field looks at its `Prompt` once per frame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "skeinframe_base/cell.hpp"

namespace skeinframe {

/// What a prompt was answered with: a text, or none when the question was declined.
using PromptAnswer = std::optional<std::string>;
/// The answer cell: none while pending.
using PromptCell = Shared<std::optional<PromptAnswer>>;

/// The provider's end of one prompt.
class PromptReply {
public:
    explicit PromptReply(const PromptCell& cell) : cell_(cell.downgrade()) {}

    /// Stores the answer while the prompt exists and is pending; otherwise the answer is
    /// dropped, so a second send never overwrites the first.
    void send(PromptAnswer answer) const;

private:
    Weak<std::optional<PromptAnswer>> cell_;
};

/// The asker's end of one pending question. Move-only; dropping it unanswered runs its
/// `on_drop` once, so that the provider learns the question was abandoned.
class Prompt {
public:
    /// A new pending question and the reply that answers it.
    static std::pair<Prompt, PromptReply> pending(std::function<void()> on_drop);

    Prompt(PromptCell answer, std::function<void()> on_drop);
    Prompt(Prompt&& other) noexcept;
    Prompt& operator=(Prompt&& other) noexcept;
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;
    ~Prompt();

    /// None while pending; once answered the answer (a text, or none for declined), taken out
    /// of the cell, which is pending again. Taking an answer discards `on_drop` unrun.
    std::optional<PromptAnswer> answer();
    /// True while `on_drop` is still held.
    bool open() const { return static_cast<bool>(on_drop_); }

    /// "Prompt { answer: pending, open: true }"; the answer shows as pending, declined or the
    /// text in quotes.
    friend std::string debug_text(const Prompt& prompt);

private:
    void abandon() noexcept;

    PromptCell answer_;
    std::function<void()> on_drop_;
};

/// A service that asks the user for a text. Editor thread only.
class TextPrompt {
public:
    virtual ~TextPrompt() = default;
    /// Asks for a text under a title, offering an initial text.
    virtual Prompt prompt(std::string_view title, std::string_view initial) = 0;
};

}  // namespace skeinframe
