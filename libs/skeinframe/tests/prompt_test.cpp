/*
 * Checks the one-shot prompt channel, where Prompt::pending makes a prompt and a reply sender that
 * share an answer cell. A drop callback runs when an open, unanswered prompt is destroyed or
 * overwritten. Further tests drive the scripted TextPrompt, which records each question, answers
 * the latest one, and counts prompts dropped unanswered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skeinframe/scripted_prompt.hpp"
#include "skeinframe/text_prompt.hpp"

namespace {

using namespace skeinframe;

TEST(Prompt, TheFirstAnswerIsKeptAndTakenOnce) {
    int abandoned = 0;
    auto [prompt, reply] = Prompt::pending([&] { ++abandoned; });
    EXPECT_EQ(prompt.answer(), std::nullopt) << "pending";
    EXPECT_EQ(debug_text(prompt), "Prompt { answer: pending, open: true }");

    reply.send("Warm pad");
    reply.send("Cold pad");
    EXPECT_EQ(debug_text(prompt), "Prompt { answer: \"Warm pad\", open: true }");
    EXPECT_EQ(prompt.answer(), std::optional<PromptAnswer>("Warm pad")) << "a second send never overwrites the first";
    // Taking the answer empties the cell and closes the prompt, so destroying it later will not
    // run the callback.
    EXPECT_FALSE(prompt.open()) << "taking the answer lets go of the drop callback unrun";
    EXPECT_EQ(prompt.answer(), std::nullopt) << "the cell is pending again";

    // Once the answer has been taken, the cell accepts a fresh send: a nullopt reply records a
    // decline, which reads back as an empty PromptAnswer.
    reply.send(std::nullopt);
    EXPECT_EQ(debug_text(prompt), "Prompt { answer: declined, open: false }");
    EXPECT_EQ(prompt.answer(), std::optional<PromptAnswer>(PromptAnswer{})) << "declined";
    EXPECT_EQ(abandoned, 0);
}

TEST(Prompt, DroppingAnUnansweredPromptTellsTheProviderOnceAndLaterRepliesGoNowhere) {
    int abandoned = 0;
    std::optional<PromptReply> reply;
    {
        auto [prompt, r] = Prompt::pending([&] { ++abandoned; });
        reply = std::move(r);
        // Moving hands the callback over, so when the block ends it runs once, from moved, and the
        // moved-from prompt runs nothing.
        Prompt moved = std::move(prompt);
        EXPECT_TRUE(moved.open());
    }
    EXPECT_EQ(abandoned, 1) << "the moved-from prompt runs nothing";
    reply->send("too late");  // the prompt is gone: nothing happens

    auto [first, r1] = Prompt::pending([&] { ++abandoned; });
    auto [second, r2] = Prompt::pending([] {});
    // Move assignment destroys first's open prompt, running its callback; second's empty callback
    // replaces it.
    first = std::move(second);
    EXPECT_EQ(abandoned, 2) << "a prompt overwritten while open is dropped";
}

TEST(ScriptedPrompt, RecordsQuestionsAndCountsThoseDroppedUnanswered) {
    const Shared<ScriptedPrompt> scripted = ScriptedPrompt::make();
    // The same object seen through its TextPrompt interface, so questions asked through service
    // are recorded on scripted.
    const Shared<TextPrompt> service = scripted;

    std::optional<Prompt> answered = service.borrow_mut()->prompt("Save preset as", "Warm");
    std::optional<Prompt> ignored = service.borrow_mut()->prompt("Rename", "Cold");
    EXPECT_EQ(scripted.borrow()->asked(),
              (std::vector<std::pair<std::string, std::string>>{{"Save preset as", "Warm"}, {"Rename", "Cold"}}));

    scripted.borrow_mut()->answer("Colder");
    EXPECT_EQ(ignored->answer(), std::optional<PromptAnswer>("Colder")) << "the latest question is answered";
    // answer() reached only the latest prompt, so the earlier one is still pending and open.
    EXPECT_EQ(answered->answer(), std::nullopt);

    ignored.reset();
    EXPECT_EQ(scripted.borrow()->dismissed(), 0u) << "an answered prompt is not dismissed";
    // The unanswered prompt's drop callback is what the scripted prompt counts.
    answered.reset();
    EXPECT_EQ(scripted.borrow()->dismissed(), 1u);
}

TEST(ScriptedPromptDeathTest, AnsweringBeforeAnyQuestionStops) {
    const Shared<ScriptedPrompt> scripted = ScriptedPrompt::make();
    EXPECT_DEATH(scripted.borrow_mut()->answer("x"), "a prompt is open");
}

}  // namespace
