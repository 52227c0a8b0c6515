/*
 * Wraps an INI file in QSettings with case-insensitive lookup of sections and keys. indexKeys maps
 * each case-folded "section/key" and section name to its stored spelling; reads go through that
 * map, and writes reuse an existing spelling so that the same key never appears twice in different
 * cases.
 */
#include "core/data/ConfigIni.h"

namespace kesvar {

namespace {
QString fold(const QString &text) { return text.toCaseFolded(); }
} // namespace

ConfigIni::ConfigIni(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    indexKeys();
}

QString ConfigIni::filePath() const { return m_settings->fileName(); }

void ConfigIni::indexKeys()
{
    m_keysByFoldedName.clear();
    m_sectionsByFoldedName.clear();
    for (const QString &key : m_settings->allKeys()) {
        m_keysByFoldedName.insert(fold(key), key);
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        // Only text before a first slash at position above 0 counts as a section; a key without a
        // slash adds none.
        if (slash > 0)
            m_sectionsByFoldedName.insert(fold(key.left(slash)), key.left(slash));
    }
}

QString ConfigIni::storedKey(const QString &section, const QString &key) const
{
    const QString wanted = section + QLatin1Char('/') + key;
    return m_keysByFoldedName.value(fold(wanted));
}

bool ConfigIni::contains(const QString &section, const QString &key) const
{
    return !storedKey(section, key).isEmpty();
}

QVariant ConfigIni::value(const QString &section, const QString &key, const QVariant &defaultValue) const
{
    const QString stored = storedKey(section, key);
    return stored.isEmpty() ? defaultValue : m_settings->value(stored, defaultValue);
}

void ConfigIni::setValue(const QString &section, const QString &key, const QVariant &value)
{
    QString stored = storedKey(section, key);
    if (stored.isEmpty()) {
        // A new key in an existing section takes the file's spelling of that section: section
        // "general" in a file holding "General" writes "General/key".
        const QString sectionSpelling = m_sectionsByFoldedName.value(fold(section), section);
        stored = sectionSpelling + QLatin1Char('/') + key;
        m_keysByFoldedName.insert(fold(stored), stored);
        m_sectionsByFoldedName.insert(fold(sectionSpelling), sectionSpelling);
    }
    m_settings->setValue(stored, value);
    // Syncs after every write, so the file is updated at once.
    m_settings->sync();
}

} // namespace kesvar
