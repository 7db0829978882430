#include "project/inistore.h"

#include "engine/profileini.h"
#include "platform/error.h"
#include "project/inidocument.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <exception>
#include <mutex>
#include <vector>

namespace gf
{

namespace
{

struct Registry {
    std::recursive_mutex mutex;
    QHash<QString, std::weak_ptr<IniDocument>> documents;
    // Documents whose held-back writes could not reach the disk when their batch ended. They
    // are kept, changes and all, even when no store object names them any more, until a later
    // write or flush of the file succeeds or the file is removed.
    QHash<IniDocument*, std::shared_ptr<IniDocument>> unsaved;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The batches open on one thread. Each thread batches its own writes: a batch on the user
// interface thread neither holds back nor writes what a thumbnail thread or the build writes.
struct ThreadBatch {
    int depth = 0;
    QSet<IniDocument*> pending; // documents with writes held by the batch
    std::vector<std::shared_ptr<IniDocument>> pendingKeep;
};

ThreadBatch& threadBatch()
{
    thread_local ThreadBatch batch;
    return batch;
}

QString absolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

std::shared_ptr<IniDocument> documentFor(const QString& absPath)
{
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    auto it = r.documents.find(absPath);
    if (it != r.documents.end()) {
        if (auto doc = it->lock())
            return doc;
    }
    auto doc = std::make_shared<IniDocument>(absPath);
    r.documents.insert(absPath, doc);
    return doc;
}

// Writes the document's changes; called with the registry locked.
void saveDocument(const std::shared_ptr<IniDocument>& doc)
{
    doc->save();
    registry().unsaved.remove(doc.get());
}

// After a write: to disk at once, or held until this thread's outermost batch ends.
void afterWrite(const std::shared_ptr<IniDocument>& doc)
{
    ThreadBatch& b = threadBatch();
    if (b.depth > 0) {
        if (!b.pending.contains(doc.get())) {
            b.pending.insert(doc.get());
            b.pendingKeep.push_back(doc);
        }
        return;
    }
    saveDocument(doc);
}

// Ends one level of this thread's batch. The outermost level writes every document the batch
// held back and returns the text of the first failure (empty when all reached the disk). A
// document that could not be written keeps its changes, so its next write or flush tries again
// and reports the error when it fails again.
QString endBatch()
{
    ThreadBatch& b = threadBatch();
    if (--b.depth > 0)
        return QString();
    std::vector<std::shared_ptr<IniDocument>> docs;
    docs.swap(b.pendingKeep);
    b.pending.clear();
    Registry& r = registry();
    QString failure;
    for (const std::shared_ptr<IniDocument>& doc : docs) {
        std::lock_guard<std::recursive_mutex> lock(r.mutex);
        QString error;
        try {
            saveDocument(doc);
            continue;
        } catch (const Error& e) {
            error = e.text();
        } catch (const std::exception& e) {
            error = QStringLiteral("Cannot write file %1: %2")
                        .arg(doc->path(), QString::fromLocal8Bit(e.what()));
        }
        r.unsaved.insert(doc.get(), doc);
        if (failure.isEmpty())
            failure = error;
    }
    return failure;
}

} // namespace

bool parseIniInteger(const QString& text, int* value)
{
    return profile::parseInteger(text.toStdString(), value);
}

IniStore::IniStore(const QString& path) : m_path(path), m_doc(documentFor(absolutePath(path))) {}

IniStore::~IniStore() = default;
IniStore::IniStore(const IniStore&) = default;
IniStore& IniStore::operator=(const IniStore&) = default;

QString IniStore::readString(const QString& section, const QString& key, const QString& def) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    const IniDocument::Entry* e = m_doc->find(section, key);
    if (!e)
        return def.left(IniDocument::kMaxValueLength);
    return IniDocument::stringValue(*e);
}

int IniStore::readInteger(const QString& section, const QString& key, int def) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    const IniDocument::Entry* e = m_doc->find(section, key);
    if (!e)
        return def;
    return profile::integerValue(
        profile::valueText(std::string_view(e->raw.constData(), std::size_t(e->raw.size()))), def);
}

bool IniStore::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniStore::valueExists(const QString& section, const QString& key) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->find(section, key) != nullptr;
}

bool IniStore::sectionExists(const QString& section) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->hasSection(section);
}

QStringList IniStore::keys(const QString& section) const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->keys(section);
}

QStringList IniStore::sections() const
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    return m_doc->sections();
}

void IniStore::writeString(const QString& section, const QString& key, const QString& value)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    m_doc->write(section, key, value);
    afterWrite(m_doc);
}

void IniStore::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniStore::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniStore::deleteKey(const QString& section, const QString& key)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    if (m_doc->remove(section, key))
        afterWrite(m_doc);
}

void IniStore::copyKeyGroup(const QString& section, const IniKeyGroup& group, const QString& from,
                            const QString& to)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    m_doc->copyGroup(section, group, from, to);
    afterWrite(m_doc);
}

void IniStore::deleteKeyGroup(const QString& section, const IniKeyGroup& group,
                              const QString& index)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    if (m_doc->removeGroup(section, group, index))
        afterWrite(m_doc);
}

IniKeyGroup::IniKeyGroup(const QString& prefix, const std::vector<Key>& keys)
    : m_prefix(prefix.toUtf8()), m_prefixLower(m_prefix.toLower())
{
    for (const Key& k : keys) {
        Prepared p;
        p.suffix = QByteArray(k.suffix);
        p.suffixLower = p.suffix.toLower();
        p.type = k.type;
        // What the reads give for a missing key, in the form the writes put it.
        const QString fallback = QString::fromUtf8(k.fallback);
        p.fallbackNumber = fallback.toInt();
        switch (k.type) {
        case IniValueType::String:
            p.fallbackText = fallback.left(IniDocument::kMaxValueLength).toUtf8();
            break;
        case IniValueType::Integer:
            p.fallbackText = QByteArray::number(p.fallbackNumber);
            break;
        case IniValueType::Bool:
            p.fallbackNumber = p.fallbackNumber != 0 ? 1 : 0;
            p.fallbackText = QByteArray::number(p.fallbackNumber);
            break;
        }
        m_keys.push_back(std::move(p));
    }
}

IniChange::IniChange() = default;
IniChange::~IniChange() = default;
IniChange::IniChange(IniChange&&) noexcept = default;
IniChange& IniChange::operator=(IniChange&&) noexcept = default;

bool IniChange::isEmpty() const
{
    return m_edits.empty();
}

int IniChange::size() const
{
    return int(m_edits.size());
}

qint64 IniChange::bytes() const
{
    // Texts shared with the document or another edit are counted as if each held its own.
    qint64 total = qint64(m_edits.capacity() * sizeof(IniLineEdit));
    for (const IniLineEdit& e : m_edits)
        total += e.a.capacity() + e.b.capacity() + e.c.capacity();
    return total;
}

void IniChange::append(IniChange&& later)
{
    if (m_edits.empty()) {
        *this = std::move(later);
        return;
    }
    const std::size_t n = later.m_edits.size();
    bool sameLines = later.m_generation == m_generation && n > 0 && n <= m_edits.size();
    for (std::size_t i = 0; sameLines && i < n; ++i) {
        const IniLineEdit& mine = m_edits[m_edits.size() - n + i];
        const IniLineEdit& theirs = later.m_edits[i];
        sameLines = mine.kind == IniLineEdit::Rewrite && theirs.kind == IniLineEdit::Rewrite &&
                    mine.section == theirs.section && mine.entry == theirs.entry;
    }
    if (sameLines) {
        for (std::size_t i = 0; i < n; ++i)
            m_edits[m_edits.size() - n + i].b = later.m_edits[i].b;
        return;
    }
    m_edits.reserve(m_edits.size() + n);
    for (IniLineEdit& e : later.m_edits)
        m_edits.push_back(std::move(e));
    m_generation = later.m_generation;
}

void IniStore::setRecording(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->setRecording(on);
}

IniChange IniStore::takeRecorded()
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    return m_doc->takeRecorded();
}

bool IniStore::undo(const IniChange& change)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    if (!m_doc->replay(change, false))
        return false;
    afterWrite(m_doc);
    return true;
}

bool IniStore::redo(const IniChange& change)
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    m_doc->refresh();
    if (!m_doc->replay(change, true))
        return false;
    afterWrite(m_doc);
    return true;
}

void IniStore::flush()
{
    std::lock_guard<std::recursive_mutex> lock(registry().mutex);
    saveDocument(m_doc);
}

bool IniStore::removeFile(const QString& path)
{
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    QString abs = absolutePath(path);
    auto it = r.documents.find(abs);
    if (it != r.documents.end()) {
        if (auto doc = it->lock()) {
            doc->forget();
            threadBatch().pending.remove(doc.get());
            r.unsaved.remove(doc.get());
        }
    }
    if (!QFileInfo::exists(abs) && !QFileInfo(abs).isSymLink())
        return true;
    return QFile::remove(abs);
}

IniBatch::IniBatch()
{
    ++threadBatch().depth;
}

IniBatch::~IniBatch()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        endBatch(); // a failure stays with the documents, for their next write or flush
    } catch (...) {
        // Nothing must leave a destructor; what was not written is still pending.
    }
}

void IniBatch::commit()
{
    if (!m_open)
        return;
    m_open = false;
    const QString failure = endBatch();
    if (!failure.isEmpty())
        throw Error(failure);
}

} // namespace gf
