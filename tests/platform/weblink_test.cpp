#include "platform/weblink.h"
#include "tests/support/recordingshell.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/testfolders.h"

#include <QUrl>

namespace gf::test
{
namespace
{

class WebLinkTest : public FoldersTest
{
protected:
    RecordingShell shell;
};

TEST_F(WebLinkTest, OnlyWebPagesGoToTheDesktop)
{
    const struct {
        QString text;
        bool opened;
    } cases[] = {
        {"https://glimmerfold.example.org/", true},
        {"http://example.com/page?x=1", true},
        {"  HTTPS://example.com  ", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"www.example.com", false},
        {"mailto:someone@example.com", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        // Schemes that only start like a web page's.
        {"httpx://example.com/", false},
        {"http-x://example.com/", false},
        {"http-x:example.com", false},
        {"https+ssh://example.com/", false},
        {"HTTPSX://example.com/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        scriptedPrompts().clear();
        shell.opened.clear();
        if (!c.opened)
            scriptedPrompts().answerMessage(Prompts::Ok);
        EXPECT_EQ(isWebAddress(c.text), c.opened) << c.text.toStdString();
        EXPECT_EQ(openWebAddress(c.text), c.opened) << c.text.toStdString();
        EXPECT_EQ(shell.opened.size(), c.opened ? 1 : 0) << c.text.toStdString();
        EXPECT_EQ(scriptedPrompts().boxes.size(), c.opened ? 0 : 1) << c.text.toStdString();
        if (!c.opened) {
            EXPECT_EQ(scriptedPrompts().texts(),
                      QStringList{QStringLiteral("Only web pages can be opened here: \"%1\" is "
                                                 "not an address that starts with http:// or "
                                                 "https://.")
                                      .arg(c.text.trimmed())})
                << c.text.toStdString();
        }
    }
}

} // namespace
} // namespace gf::test
