// The committed pictures, read through the library: what is fixed in numbers.
#include "resources/Pictures.h"

#include <gtest/gtest.h>

namespace vorneka::pictures {
namespace {

TEST(Pictures, Sizes) {
  EXPECT_EQ(Hint().Width(), 587);
  EXPECT_EQ(Hint().Height(), 293);
  EXPECT_EQ(Banner().Width(), 173);
  EXPECT_EQ(Banner().Height(), 60);
  EXPECT_EQ(ProgramPicture().Width(), 48);
  EXPECT_EQ(TrayPicture().Width(), 16);
}

}  // namespace
}  // namespace vorneka::pictures
