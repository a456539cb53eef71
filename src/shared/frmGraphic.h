#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>

// The program's three picture lists, loaded once, the first time anyone reads
// them, from the SVG files of the application's Pictures folder. Every
// clsGraphic reads this single holder.
class frmGraphic
{
public:
    // One list of 16 x 16 pictures, each with a text key; indexes count from 1.
    class ImageList
    {
    public:
        ImageList() = default;
        ImageList(QString name, QStringList keys);
        const QString &Name() const { return m_name; }
        const QStringList &Keys() const { return m_keys; }
        int Count() const { return int(m_keys.size()); }
        // The index of a key (1-based); a key not in the list is a failure.
        int Index(const QString &key) const;
        // The picture of a key; a key not in the list is a failure.
        QIcon Picture(const QString &key) const;
        // The picture at an index (1-based); none outside the list.
        QIcon Picture(int index) const;

    private:
        friend class frmGraphic;
        QString m_name;
        QStringList m_keys;
        QVector<QIcon> m_icons;
    };

    // The loaded holder (loaded on first use).
    static frmGraphic &Instance();
    // Drops the holder (at program end); a later read loads it afresh.
    static void Unload();
    static bool IsLoaded();

    const ImageList &imgListFile() const { return m_file; }
    const ImageList &imgListFeed() const { return m_feed; }
    const ImageList &imgListOthers() const { return m_others; }

    // The folder the pictures were read from (empty when none was found).
    const QString &PictureFolder() const { return m_folder; }

    // An SVG file drawn at each of the sizes (square pixels); none when the
    // file is missing or no SVG.
    static QIcon RenderSvg(const QString &path, std::initializer_list<int> sizes = {16, 32});

private:
    frmGraphic();
    void load(ImageList &list);

    ImageList m_file;
    ImageList m_feed;
    ImageList m_others;
    QString m_folder;
};
