#include <gtest/gtest.h>

#include <string>

#include "cli/app/data_folder.h"
#include "cli/errors/errors.h"
#include "temp_folder.h"

namespace solvane::cli {
namespace {

TEST(DataFolderRoomTest, ARunNeedsAFewMiBAndALinePerPerson) {
  EXPECT_EQ(DataFolderRoomProblem(64u << 20, 500), "");
  EXPECT_EQ(DataFolderRoomProblem((4u << 20) + 500 * 1024, 500), "");
  EXPECT_EQ(DataFolderRoomProblem(1u << 20, 1), "only 1024 KiB free, and the journal of 1 person needs 4097 KiB");
  EXPECT_NE(DataFolderRoomProblem(64u << 20, 100000), "");
  EXPECT_NE(DataFolderRoomProblem(0, 0), "");
}

// A folder with room is left as it was; one that cannot be written is refused with the system's reason.
TEST(DataFolderRoomTest, AFolderThatCannotBeWrittenIsRefusedWithWhy) {
  const testing::CTempFolder folder;
  EXPECT_NO_THROW(CheckDataFolderRoom(folder.Path(), 3));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  try {
    CheckDataFolderRoom("/proc/self", 3);  // no files can be made there, whoever runs the test
    FAIL() << "a folder that cannot be written was accepted";
  } catch (const CBadInput& error) {
    EXPECT_EQ(std::string(error.what()).rfind("the data folder cannot be written; nothing sent: /proc/self: ", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace solvane::cli
