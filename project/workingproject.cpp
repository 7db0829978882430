/*
 * Removes the old file first, so no key from an earlier project survives, then writes the four
 * zeros through one batch committed at the end.
 */
#include "project/workingproject.h"

#include "platform/error.h"
#include "project/inistore.h"
#include "project/projectkeys.h"

namespace gf
{

void createFreshWorkingProject(const QString& path)
{
    if (!IniStore::removeFile(path))
        throw Error(QStringLiteral("Cannot delete file %1").arg(path));
    IniStore store(path);
    IniBatch batch;
    for (int style = 119; style <= 122; ++style)
        store.writeInteger(ini::section::Transition, QString::number(style), 0);
    batch.commit();
}

} // namespace gf
