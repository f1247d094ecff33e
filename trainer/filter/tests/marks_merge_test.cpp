#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "trainer/filter/marks_merge.h"

using filter::MarkValue;
using filter::MergeMarks;

// The one-pass merge gives the same bytes as writing every key through the profile writer.
TEST(MarksMerge, SameBytesAsWritingKeyByKey) {
    const std::vector<std::string> files = {
        "",
        "[mark]\r\n1=1\r\n2=0\r\n",
        "[mark]\r\n1=1\r\n52=1\r\n\r\n[other]\r\n52=9\r\n",
        "[Other]\r\nx=1\r\n[MARK]\r\n 51 = 0\r\n99=1",
        "[other]\r\na=\xC4\xE3\r\n",       // GBK text elsewhere stays as it is
        "[mark]\n1=1\n\n\n[next]\nk=v\n",  // LF lines and blank lines before the next section
        "junk without section",
        "[mark]\r\n51=1\r\n51=0\r\n",  // the first of two equal keys is the one replaced
    };
    std::vector<MarkValue> values;
    for (int n = 51; n <= 100; ++n) values.push_back({std::to_string(n), n % 3 ? "0" : "1"});
    for (const std::string& file : files) {
        ini::ProfileDocument doc(file);
        for (const MarkValue& v : values) doc.Set("mark", v.Key, v.Value);
        EXPECT_EQ(MergeMarks(file, values), doc.Bytes()) << file;
    }
}
