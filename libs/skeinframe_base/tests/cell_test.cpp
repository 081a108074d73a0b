/*
 * Tests Shared<T>, a shared cell that tracks borrows at run time. It allows any number of readers
 * or one writer, never both. try_borrow and try_borrow_mut report a conflict, while borrow_mut
 * stops the program with "already borrowed" if a reader holds the cell. The tests also check that
 * copies, and a Shared<Base> view of a Shared<Derived>, share one borrow state. Further checks
 * cover a guard keeping the value alive after its last handle, weak handles expiring, and an
 * adopted unique_ptr being destroyed once.
 */
#include "skeinframe_base/cell.hpp"

#include <gtest/gtest.h>

using skeinframe::Shared;

TEST(SharedCell, ManyReadersOrOneWriterNeverBoth) {
    auto cell = Shared<int>::make(5);
    {
        auto r1 = cell.try_borrow();
        auto r2 = cell.try_borrow();
        ASSERT_TRUE(r1 && r2);
        EXPECT_EQ(**r1, 5);
        EXPECT_FALSE(cell.try_borrow_mut()) << "a writer while readers hold the cell";
    }
    {
        auto w = cell.try_borrow_mut();
        ASSERT_TRUE(w);
        **w = 9;
        EXPECT_FALSE(cell.try_borrow()) << "a reader while the writer holds the cell";
        EXPECT_FALSE(cell.try_borrow_mut()) << "a second writer";
    }
    // Each guard ended with its block, so no borrow remains and borrow() succeeds.
    EXPECT_FALSE(cell.is_borrowed());
    EXPECT_EQ(*cell.borrow(), 9);
}

TEST(SharedCell, CopiesShareOneValueAndOneBorrowState) {
    auto a = Shared<int>::make(1);
    auto b = a;
    EXPECT_TRUE(a.same(b));
    auto w = a.borrow_mut();
    EXPECT_FALSE(b.try_borrow()) << "the copy must see the same borrow";
}

TEST(SharedCell, GuardKeepsValueAliveAndWeakExpires) {
    auto weak = [] {
        auto cell = Shared<int>::make(3);
        return cell.downgrade();
    }();
    // The cell died when the lambda returned, so the weak handle has nothing left to upgrade.
    EXPECT_FALSE(weak.upgrade());

    std::optional<skeinframe::Ref<int>> guard;
    {
        auto cell = Shared<int>::make(4);
        guard.emplace(cell.borrow());
    }
    // Only the guard keeps 4 alive once its cell handle has gone out of scope.
    EXPECT_EQ(**guard, 4);
}

namespace {
struct Base {
    virtual ~Base() = default;
    virtual int id() const = 0;
};
struct Derived : Base {
    int id() const override { return 42; }
};
}  // namespace

TEST(SharedCell, InterfaceViewSharesTheBorrowState) {
    auto d = Shared<Derived>::make();
    Shared<Base> b = d;
    EXPECT_EQ(b.borrow()->id(), 42);
    auto w = d.borrow_mut();
    EXPECT_FALSE(b.try_borrow());
}

TEST(SharedCellDeathTest, ConflictingBorrowStops) {
    auto cell = Shared<int>::make(0);
    auto r = cell.borrow();
    EXPECT_DEATH((void)cell.borrow_mut(), "already borrowed");
}

TEST(SharedCell, AnAdoptedImplementationIsBorrowCheckedAndDroppedWithItsLastHandle) {
    struct Counted : Base {
        explicit Counted(int* counter) : drops(counter) {}
        ~Counted() override { ++*drops; }
        int id() const override { return 7; }
        int* drops;
    };
    int drops = 0;
    {
        auto cell = Shared<Base>::adopt(std::make_unique<Counted>(&drops));
        auto copy = cell;
        EXPECT_EQ(copy.borrow()->id(), 7);
        auto w = cell.borrow_mut();
        EXPECT_FALSE(copy.try_borrow()) << "the copy must see the same borrow";
    }
    // Two handles existed, yet the object was destroyed exactly once.
    EXPECT_EQ(drops, 1);
}
