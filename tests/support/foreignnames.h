/*
 * A fixed table of student names in several scripts, each paired with the form the class file is
 * expected to store after saving. The stored form keeps the letters that Windows-1252 has and
 * replaces the others with a base Latin letter or a Latin spelling, so a test can save each name
 * and compare it against the table.
 */
#pragma once

#include <QList>
#include <QString>

// Names of students from several languages as typed or imported, and as the class file
// (Windows-1252) stores them: letters it lacks become their nearest letters, never "?".
struct ForeignName
{
    // A label for the row only; no conversion depends on it.
    const char *language;
    QString firstName;
    QString surname;
    // Equals the typed name when every letter of it exists in the file's code page, as in the
    // German row.
    QString storedFirstName;
    QString storedSurname;
};

inline QList<ForeignName> foreignNames()
{
    // Examples from the rows: in "Çağlar" the Ç is kept and ğ becomes g; Greek and Cyrillic are
    // spelled out in Latin letters ("Жуков" to "Zhukov"); in "Ming明" the Chinese character is
    // dropped, leaving "Ming".
    return {
        {"Turkish", QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("Ayse"),
         QStringLiteral("Yilmaz")},
        {"Turkish, kept letters", QStringLiteral("Gökçe"), QStringLiteral("Çağlar"),
         QStringLiteral("Gökçe"), QStringLiteral("Çaglar")},
        {"Turkish capital I with dot", QStringLiteral("İpek"), QStringLiteral("Öztürk"),
         QStringLiteral("Ipek"), QStringLiteral("Öztürk")},
        {"Polish", QStringLiteral("Łucja"), QStringLiteral("Wałęsa"), QStringLiteral("Lucja"),
         QStringLiteral("Walesa")},
        {"Polish, kept ó", QStringLiteral("Żaneta"), QStringLiteral("Źródło"), QStringLiteral("Zaneta"),
         QStringLiteral("Zródlo")},
        {"Czech", QStringLiteral("Jiří"), QStringLiteral("Dvořák"), QStringLiteral("Jirí"),
         QStringLiteral("Dvorák")},
        {"Czech, kept š", QStringLiteral("Tomáš"), QStringLiteral("Čermák"), QStringLiteral("Tomáš"),
         QStringLiteral("Cermák")},
        {"Romanian", QStringLiteral("Ștefania"), QStringLiteral("Țurcanu-Bălan"),
         QStringLiteral("Stefania"), QStringLiteral("Turcanu-Balan")},
        {"Vietnamese", QStringLiteral("Thị Hương"), QStringLiteral("Nguyễn"), QStringLiteral("Thi Huong"),
         QStringLiteral("Nguyen")},
        {"Hungarian", QStringLiteral("Ödön"), QStringLiteral("Erdős"), QStringLiteral("Ödön"),
         QStringLiteral("Erdos")},
        {"Greek", QStringLiteral("Γιώργος"), QStringLiteral("Παπαδόπουλος"), QStringLiteral("Giorgos"),
         QStringLiteral("Papadopoulos")},
        {"Greek, letter pairs", QStringLiteral("Ευάγγελος"), QStringLiteral("Ευθυμίου"),
         QStringLiteral("Evaggelos"), QStringLiteral("Evthymiou")},
        {"Russian", QStringLiteral("Дмитрий"), QStringLiteral("Жуков"), QStringLiteral("Dmitrii"),
         QStringLiteral("Zhukov")},
        {"Ukrainian", QStringLiteral("Олександр"), QStringLiteral("Ковальчук"),
         QStringLiteral("Oleksandr"), QStringLiteral("Kovalchuk")},
        {"Chinese", QStringLiteral("Ming明"), QStringLiteral("Li"), QStringLiteral("Ming"),
         QStringLiteral("Li")},
        {"German", QStringLiteral("Jürgen"), QStringLiteral("Weiß"), QStringLiteral("Jürgen"),
         QStringLiteral("Weiß")},
    };
}
