#pragma once

#include "platform/clipboard.h"
#include "platform/key_value_store.h"
#include "platform/url_opener.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace testing {

// The platform's URL opener as a test sees it: it records the addresses it is asked to open
// and answers as the test says.
class RecordingUrlOpener final : public platform::UrlOpener
{
public:
    explicit RecordingUrlOpener(bool succeeds = true)
        : succeeds(succeeds)
    {
    }

    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return succeeds;
    }

    QList<QUrl> opened;
    bool succeeds = true;
};

// The platform's clipboard as a test sees it: it holds the text last set and records every
// text it was given, in order.
class RecordingClipboard final : public platform::Clipboard
{
public:
    void setText(const QString &text) override { copied.append(text); }
    QString text() const override { return copied.isEmpty() ? QString() : copied.last(); }

    QStringList copied;
};

// Preferences that hold values but refuse every multi-key write, as a full disk would.
class RefusingStore final : public platform::KeyValueStore
{
public:
    QVariant value(const QString &name) const override { return m_values.value(name); }
    bool contains(const QString &name) const override { return m_values.contains(name); }
    QStringList keys() const override { return m_values.keys(); }
    bool setValue(const QString &name, const QVariant &value) override
    {
        m_values.insert(name, value);
        return true;
    }
    bool remove(const QString &name) override { return m_values.remove(name) > 0; }
    bool update(const QVariantMap &, const QStringList &) override { return false; }

    QVariantMap values() const { return m_values; }

private:
    QVariantMap m_values;
};

} // namespace testing
