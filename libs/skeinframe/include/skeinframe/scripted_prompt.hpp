#pragma once
// A text-prompt service that records its questions and answers them on command.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeinframe/text_prompt.hpp"
#include "skeinframe_base/cell.hpp"

namespace skeinframe {

/// Asks nobody: every question waits in `asked` until `answer` answers the latest. For tests and
/// for hosts that script the editor. Editor thread only.
class ScriptedPrompt final : public TextPrompt {
public:
    static Shared<ScriptedPrompt> make();

    /// A new pending question, recorded with its title and initial text.
    Prompt prompt(std::string_view title, std::string_view initial) override;
    /// The (title, initial text) of every question so far, oldest first.
    std::vector<std::pair<std::string, std::string>> asked() const;
    /// Answers the most recent question (none declines it); with nothing asked yet the program
    /// stops with "a prompt is open".
    void answer(PromptAnswer text);
    /// How many prompts were dropped without an answer.
    std::size_t dismissed() const { return *dismissed_.borrow(); }

private:
    struct Question {
        std::string title;
        std::string initial;
        PromptReply reply;
    };

    Shared<std::size_t> dismissed_ = Shared<std::size_t>::make(0);
    std::vector<Question> asked_;
};

}  // namespace skeinframe
