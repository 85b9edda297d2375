#include "WidgetKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WidgetKeys, DatesReadAndFormat) {
    SFechaGuardada f = LeerFecha("(2031,3,7,9,5)");
    EXPECT_EQ(FormatearFecha("%d.%m.%Y %H:%M", f), "07.03.2031 09:05");
    EXPECT_EQ(FormatearFecha("%m/%d/%Y", LeerFecha(" ( 2031 , 3 , 7 ")), "03/07/2031");
    EXPECT_EQ(FormatearFecha("%d.%m.%Y %H:%M", LeerFecha("garbage")), "01.01.2004 00:00");
    // The weekday and the day of the year are completed from the date.
    EXPECT_EQ(FormatearFecha("%a %j", f), "Fri 066");
    EXPECT_EQ(FormatearFecha("%a %j", LeerFecha("(2024,12,31)")), "Tue 366");
    // Out-of-range numbers never crash; a result over 255 characters gives the empty text.
    EXPECT_FALSE(FormatearFecha("%a %b %Y %Z", LeerFecha("(-2147483648,99,-5,77,-1)")).empty());
    EXPECT_EQ(FormatearFecha(std::string(300, 'x').c_str(), f), "");
    EXPECT_EQ(FormatearFecha("", f), "");
}

}  // namespace
