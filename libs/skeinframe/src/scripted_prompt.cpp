/*
 * A prompt service driven by code: prompt() records each title and initial text together with the
 * reply end of a pending prompt, asked() lists what was asked, and answer() sends text to the most
 * recent question.
 */
#include "skeinframe/scripted_prompt.hpp"

#include "skeinframe_base/fatal.hpp"

namespace skeinframe {

Shared<ScriptedPrompt> ScriptedPrompt::make() { return Shared<ScriptedPrompt>::make(); }

Prompt ScriptedPrompt::prompt(std::string_view title, std::string_view initial) {
    auto [prompt, reply] = Prompt::pending([dismissed = dismissed_] { ++*dismissed.borrow_mut(); });
    asked_.push_back({std::string(title), std::string(initial), std::move(reply)});
    return std::move(prompt);
}

std::vector<std::pair<std::string, std::string>> ScriptedPrompt::asked() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(asked_.size());
    for (const Question& q : asked_) out.emplace_back(q.title, q.initial);
    return out;
}

void ScriptedPrompt::answer(PromptAnswer text) {
    // answer() needs at least one earlier prompt() call; replies always go to the newest question,
    // never to older ones.
    if (asked_.empty()) fatal("a prompt is open");
    asked_.back().reply.send(std::move(text));
}

}  // namespace skeinframe
