#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace gf::test
{

// Tests of what a user without root's rights meets: a folder that cannot be written, another
// user's running tool. As root, chmod stops no write, so such a test does the part that
// matters as "nobody" (uid and gid 65534, which root may always become).
constexpr unsigned kOtherUserId = 65534;

bool runsAsRoot();

// What a piece of work done in a child process said: its exit code (-1 when it did not end
// normally) and the text it handed back.
struct ChildReport {
    int code = -1;
    QByteArray text;
};

// Runs work in a forked child: as kOtherUserId when the test runs as root, as the same user
// otherwise (whose rights chmod already limits). The child does plain file work only, returns
// its exit code and may fill `text`; it ends without running any destructor of the test.
ChildReport runAsOtherUser(const std::function<int(QByteArray& text)>& work);

// Gives a folder and everything below it to kOtherUserId (when the test runs as root), so that
// the child can work in it.
void handToOtherUser(const QString& path);

// The program and arguments that start `program` as kOtherUserId (root only), through
// setpriv: its real and effective ids become the other user's and it keeps no group.
QStringList otherUserCommand(const QString& program, const QStringList& arguments);

} // namespace gf::test
