#include "base_temporaire.h"
#include "matchers.h"
#include "tables/essai.h"

#include <gtest/gtest.h>

TEST(Generation, compile)
{
    BaseTemporaire essai;
    ArticlesEssaiTable table(essai.base());
    EXPECT_EQ(ArticlesEssaiTable::declaration().creationSql(), QString());
}
