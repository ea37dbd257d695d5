/*
 * Damages a table's middle leaf page in a database file. A first connection reads the page size
 * and picks the page from dbstat, then closes at the end of its scope before the file is opened as
 * raw bytes. The page is overwritten with 0xFF bytes, and the header's change counter and its copy
 * are incremented.
 */
#include "support/damaged_page.h"

#include <QFile>

#include "platform/database.h"

namespace testing_support {

int endommagerPage(const QString& dbPath, const QString& table) {
  int page = 0;
  int pageSize = 0;
  {
    platform::Connection c;
    c.open(dbPath);
    pageSize = c.scalar(QStringLiteral("pragma page_size")).toInt();
    const int leaves =
        c.scalar(QStringLiteral("select count(*) from dbstat where name = ? and pagetype = 'leaf'"), {table}).toInt();
    if (leaves < 3) return 0;
    // Leaves are ordered by path and offset by half their count: with 5 leaves, offset 2 picks the
    // third.
    page = c.scalar(QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'leaf' order by path "
                                   "limit 1 offset ?"),
                    {table, leaves / 2})
               .toInt();
  }
  QFile f(dbPath);
  // Page 1 holds the file header, so it is never overwritten.
  if (page <= 1 || !f.open(QIODevice::ReadWrite)) return 0;
  // Pages count from 1: page 3 of 4096 bytes starts at byte 8192.
  f.seek(qint64(page - 1) * pageSize);
  f.write(QByteArray(pageSize, char(0xFF)));
  // The change counter (offset 24) and its copy (offset 92), big-endian.
  f.seek(24);
  QByteArray compteur = f.read(4);
  quint32 n = (quint32(quint8(compteur[0])) << 24) | (quint32(quint8(compteur[1])) << 16) |
              (quint32(quint8(compteur[2])) << 8) | quint32(quint8(compteur[3]));
  ++n;
  for (int i = 0; i < 4; ++i) compteur[i] = char((n >> (24 - 8 * i)) & 0xFF);
  f.seek(24);
  f.write(compteur);
  f.seek(92);
  f.write(compteur);
  f.close();
  return page;
}

}  // namespace testing_support
