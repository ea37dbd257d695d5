#pragma once
// The import files the benchmarks generate, written in blocks: the file
// itself never sits in memory.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>

namespace bench {

// A version 4.0 DAS file of `lignes` lines, five lines an employee.
inline void ecrireDasV4(const QString& chemin, int lignes) {
  QFile out(chemin);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  // The declared count is a 16-bit value.
  out.write("DAS VELMORANT VER 4.0\r\n12345678;2024;1;1 000 000,00;" + QByteArray::number(std::min(lignes / 5, 32767)) +
            ";\r\n");
  QByteArray bloc;
  for (int i = 0; i < lignes; ++i) {
    bloc += QByteArray::number(800000000000LL + (i % (lignes / 5)) * 7LL) + ";BENALI" + QByteArray::number(i) +
            ";AHMED;C;15/06/1985;ALGER;12 RUE DES FLEURS;ALGER;16000;N;N;;00100200300400500607;;;MACON;25 000,50;12;"
            "M;;E;M;0550123456;a@b.dz;000000000123456;004;01234;100000000012340000;ALI;SALMI;FATIMA;0101;\r\n";
    if (bloc.size() > (1 << 20)) {
      out.write(bloc);
      bloc.clear();
    }
  }
  out.write(bloc);
}

// An employees file of `lignes` employees of employer 12345678.
inline void ecrireSalaries(const QString& chemin, int lignes) {
  QFile out(chemin);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  out.write("VELMORANT SALARIE VER 1.0\r\n");
  out.write(QByteArray("12345678SARL BATIMENT DU SUD").leftJustified(48) + "ZONE INDUSTRIELLE OUARGLA\r\n");
  const QByteArray suite = QByteArray("AHMED          M15/06/1985") + QByteArray("ALGER CENTRE").leftJustified(40) +
                           QByteArray("12 RUE DES FLEURS").leftJustified(40) + QByteArray("MACON").leftJustified(20) +
                           QByteArray("ALGER").leftJustified(50) + "16000NN\r\n";
  QByteArray bloc;
  for (int i = 0; i < lignes; ++i) {
    bloc += QByteArray::number(800000000000LL + i * 7LL) +
            QByteArray("BENALI" + QByteArray::number(i)).leftJustified(15) + suite;
    if (bloc.size() > (1 << 20)) {
      out.write(bloc);
      bloc.clear();
    }
  }
  out.write(bloc);
}

}  // namespace bench
