// The two-dimensional array a grid can show instead of a recordset.
#include "core/db/DbError.h"
#include "core/grid/XArrayDB.h"

#include <gtest/gtest.h>

// Takes one array through resizing, insertion and deletion, then checks that access past its
// bounds raises db::Error 9. Dimension 1 is the rows and 2 the columns, with both bounds
// inclusive. Each step depends on the shape left by the one before.
TEST(XArrayDB, BoundsValuesInsertAndDelete)
{
    XArrayDB a;
    a.ReDim(0, 2, 1, 3);  // three rows 0..2, three columns 1..3
    EXPECT_EQ(a.Count(1), 3);
    EXPECT_EQ(a.Count(2), 3);
    EXPECT_EQ(a.LowerBound(2), 1);
    EXPECT_EQ(a.UpperBound(2), 3);
    for (int r = 0; r <= 2; ++r)
        a.setValue(r, 1, QStringLiteral("cría %1").arg(r));

    a.Insert(1, 1);  // an empty row before row 1
    EXPECT_EQ(a.Count(1), 4);
    EXPECT_TRUE(a.Value(1, 1).isNull());
    EXPECT_EQ(a.Value(2, 1).toString(), QStringLiteral("cría 1"));
    // The rows are 0..3 here, so inserting two at 4 gives 0..5.
    a.Insert(1, a.UpperBound(1) + 1, 2);  // appended
    EXPECT_EQ(a.UpperBound(1), 5);

    // The rows above move down, so the text at row 2 is now at 1.
    a.Delete(1, 0);
    EXPECT_EQ(a.Value(1, 1).toString(), QStringLiteral("cría 1"));
    a.Insert(2, 2);
    EXPECT_EQ(a.Count(2), 4);
    a.Delete(2, 2);
    EXPECT_EQ(a.Count(2), 3);

    // An upper bound one below the lower means empty.
    a.ReDim(0, -1, 0, 2);  // no rows
    EXPECT_EQ(a.Count(1), 0);
    EXPECT_EQ(a.UpperBound(1), -1);
}

TEST(XArrayDB, OutsideTheBoundsIsError9)
{
    XArrayDB a;
    a.ReDim(1, 2, 0, 1);
    const auto expect9 = [](auto&& f) {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, 9);
        }
    };
    expect9([&] { a.Value(0, 0); });
    expect9([&] { a.setValue(1, 2, 1); });
    // Row 2 exists, but deleting two rows from it would reach row 3.
    expect9([&] { a.Delete(1, 2, 2); });
    // Appending at 3 would be accepted; 4 would leave a gap.
    expect9([&] { a.Insert(1, 4); });
    expect9([&] { a.Count(3); });
}
