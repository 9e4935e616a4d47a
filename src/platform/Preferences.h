#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The user's preferences store. Values keep their type across a restart: a
// boolean reads back as a boolean, bytes as bytes, a string as a string, a
// number as a number. An absent key reads as an invalid QVariant.
class Preferences {
  public:
    virtual ~Preferences() = default;
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Writes what was set through to disk; false when the store reports a failure.
    virtual bool sync() = 0;
    // True for the application's own store (the draw journal lives beside it
    // only then; tests keep their files in a temporary folder).
    virtual bool isStandard() const = 0;
};

// QSettings in its native format, user scope. Qt's native text format would
// turn booleans and numbers into strings, so those are wrapped in a one-entry
// map that Qt stores with its own type tags.
class SettingsPreferences final : public Preferences {
  public:
    // The application's standard store.
    SettingsPreferences();
    // A store at an explicit file, for tests that reread what they wrote.
    explicit SettingsPreferences(const QString& fileName);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    bool sync() override;
    bool isStandard() const override { return standard_; }

  private:
    void clearStaleLock();

    std::unique_ptr<QSettings> settings_;
    bool standard_;
};

// An in-memory twin for tests; sync() succeeds unless told to fail.
class MemoryPreferences final : public Preferences {
  public:
    QVariant value(const QString& key) const override { return values_.value(key); }
    void setValue(const QString& key, const QVariant& value) override { values_.insert(key, value); }
    void remove(const QString& key) override { values_.remove(key); }
    bool sync() override {
        ++syncs;
        return !failSync;
    }
    bool isStandard() const override { return false; }

    bool failSync = false;
    int syncs = 0;  // writes to disk asked for

  private:
    QHash<QString, QVariant> values_;
};
