// Every refusal and every failure of the object table's files gives back the descriptors it
// opened: the process holds as many open files after each as before (counted in
// /proc/self/fd). The reader refused a missing file, a folder, a FIFO, a device, a file it may
// not read, or memory for its buffer; the save refused a target of each kind, or a folder it
// may not write or search; a save whose write, sync, naming or rename fails, on both paths; each
// system call of a save and of a load made to fail from outside with strace; and a program that
// checks fifteen folders under a limit of sixteen open files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mapa_testowa.h"
#include "plik.h"
#include "sprawdz.h"
#include "tab_ob.h"
#include "potomny.h"
#include "wsparcie.h"

namespace {

// Set in a thread whose next buffer of a read must find no memory.
thread_local bool bez_pamieci = false;

}  // namespace

// The allocation of a read buffer (new (std::nothrow) char[]) fails while bez_pamieci is set;
// otherwise it is the ordinary one, so that delete[] matches it.
void* operator new[](std::size_t rozmiar, const std::nothrow_t&) noexcept {
  if (bez_pamieci) return nullptr;
  try {
    return ::operator new[](rozmiar);
  } catch (...) {
    return nullptr;
  }
}

namespace {

// The descriptors the process holds open: the entries of /proc/self/fd less the listing's own
// or, where /proc is hidden (the named path), the numbers below 1024 that fcntl knows.
int Deskryptory() {
  if (DIR* folder = opendir("/proc/self/fd")) {
    int ile = 0;
    while (const dirent* wpis = readdir(folder)) ile += wpis->d_name[0] != '.';
    closedir(folder);
    return ile - 1;
  }
  int ile = 0;
  for (int fd = 0; fd < 1024; ++fd) ile += fcntl(fd, F_GETFD) != -1;
  return ile;
}




// A table of three points, each linked to the one before, ready to be saved.
struct Tabela_punktow {
  Tabela_punktow() {
    Punkt* poprzedni = nullptr;
    for (std::int16_t wartosc : {3, 5, 7}) {
      Punkt* punkt = new Punkt(wartosc);
      punkt->sasiad = poprzedni;
      mapa.punkty.Zmien(1);
      mapa.punkty.Wstaw(punkt, mapa.punkty.Podaj_ile());
      poprzedni = punkt;
    }
    tablica.Nadaj_mape_klas(&mapa);
    mapa.punkty.Zarejestruj_w_tablicy(&tablica);
  }
  Mapa_testowa mapa;
  Tablica_obiektow tablica;
};

// A folder holding one of each kind of file the reader and the save refuse, and one good file.
struct Rodzaje_plikow {
  Rodzaje_plikow() {
    Zapisz_plik(folder / "dobry.txt", "<Definicja_obiektu>\n");
    mkdir((folder / "folder").c_str(), 0700);
    mkfifo((folder / "fifo").c_str(), 0600);
    // A character device of the test's own, with the numbers of /dev/null; a user who may not
    // make one, or a file system mounted nodev, leaves it out.
    urzadzenie = mknod((folder / "urzadzenie").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    symlink("folder", (folder / "do_folderu").c_str());
    symlink("nigdzie/plik.txt", (folder / "donikad").c_str());
  }
  Folder_tymczasowy folder;
  bool urzadzenie = false;
};

struct Odmowa {
  const char* nazwa;
  std::string sciezka;  // empty: a null name
  const char* przyczyna;  // what Podaj_przyczyne gives
};

TEST(OdczytTest, EveryRefusalClosesWhatItOpened) {
  Rodzaje_plikow r;
  std::vector<Odmowa> odmowy = {
      {"a missing file", r.folder / "brak.txt", "No such file or directory"},
      {"a folder", r.folder / "folder", "Is a directory"},
      {"a link to a folder", r.folder / "do_folderu", "Is a directory"},
      {"a FIFO", r.folder / "fifo", "Not a regular file"},
      {"a null name", "", "Invalid argument"},
  };
  if (r.urzadzenie) odmowy.push_back({"a device", r.folder / "urzadzenie", "Not a regular file"});
  for (const Odmowa& c : odmowy) {
    const char* nazwa = c.sciezka.empty() ? nullptr : c.sciezka.c_str();
    const int przed = Deskryptory();
    {
      Plik_do_odczytu plik(nazwa);
      EXPECT_FALSE(plik.Otwarty()) << c.nazwa;
      EXPECT_EQ(Deskryptory(), przed) << c.nazwa << ": the refusal itself keeps a descriptor";
    }
    EXPECT_EQ(Deskryptory(), przed) << c.nazwa;
    // The same through the table's load.
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    const int przed_odczytem = Deskryptory();
    EXPECT_EQ(tablica.Odczytaj(nazwa), 0) << c.nazwa;
    EXPECT_STREQ(tablica.Podaj_przyczyne(), nazwa != nullptr ? c.przyczyna : "no file name was given") << c.nazwa;
    EXPECT_EQ(Deskryptory(), przed_odczytem) << c.nazwa << ", through Odczytaj";
    // And through a check.
    Mapa_testowa mapa_sprawdzenia;
    Wynik_sprawdzenia wynik;
    const int przed_sprawdzeniem = Deskryptory();
    EXPECT_EQ(Sprawdz_plik(nazwa, &mapa_sprawdzenia, MAX_OB, wynik), 0) << c.nazwa;
    EXPECT_NE(wynik.Przyczyna(), nullptr) << c.nazwa;
    EXPECT_EQ(Deskryptory(), przed_sprawdzeniem) << c.nazwa << ", through Sprawdz_plik";
  }
  if (!r.urzadzenie) GTEST_SKIP() << "no device node can be made here: that case is left out";
}

TEST(OdczytTest, AFileReadThroughIsClosedWithItsReader) {
  Rodzaje_plikow r;
  const int przed = Deskryptory();
  {
    Plik_do_odczytu plik((r.folder / "dobry.txt").c_str());
    ASSERT_TRUE(plik.Otwarty());
    std::string tekst;
    plik.Strumien() >> tekst;
    EXPECT_EQ(tekst, "<Definicja_obiektu>");
    EXPECT_EQ(Deskryptory(), przed + 1);
  }
  EXPECT_EQ(Deskryptory(), przed);
}

TEST(OdczytTest, AFileCheckedSoundOrDamagedIsClosedWithItsCheck) {
  Folder_tymczasowy folder;
  Punkt punkt(7);
  {
    Mapa_testowa mapa;
    Tablica_obiektow tablica;
    tablica.Nadaj_mape_klas(&mapa);
    punkt.Zarejestruj_w_tablicy(&tablica);
    ASSERT_EQ(tablica.Zapisz((folder / "dobry.txt").c_str()), 1) << tablica.Podaj_przyczyne();
  }
  const std::string dobry = Czytaj_plik(folder / "dobry.txt");
  Zapisz_plik(folder / "uciety.txt", dobry.substr(0, dobry.size() / 2));
  for (const char* plik : {"dobry.txt", "uciety.txt"}) {
    Mapa_testowa mapa;
    Wynik_sprawdzenia wynik;
    const int przed = Deskryptory();
    EXPECT_EQ(Sprawdz_plik((folder / plik).c_str(), &mapa, MAX_OB, wynik), plik == std::string("dobry.txt") ? 1 : 0);
    EXPECT_EQ(wynik.Przyczyna(), nullptr) << plik;  // checked, not refused
    EXPECT_EQ(Deskryptory(), przed) << plik;
  }
}

TEST(OdczytTest, AFileTheUserMayNotReadIsRefusedWithNothingLeftOpen) {
  Folder_tymczasowy folder;
  chmod(folder.Sciezka().c_str(), 0755);
  const std::string plik = folder / "proba1.txt";
  Zapisz_plik(plik, "<Definicja_obiektu>\n");
  chmod(plik.c_str(), 0600);
  if (geteuid() != 0) chmod(plik.c_str(), 0);  // an ordinary user may not read a file of 0
  // 0: refused, nothing left open; 1: a descriptor left open; 3: opened; 4: another errno.
  const int wynik = Jako_nobody([&] {
    const int przed = Deskryptory();
    {
      Plik_do_odczytu odczyt(plik.c_str());
      if (odczyt.Otwarty()) return 3;
      if (odczyt.Blad() != EACCES) return 4;
    }
    return Deskryptory() == przed ? 0 : 1;
  });
  if (wynik == 2) GTEST_SKIP() << "cannot run as the user nobody here";
  EXPECT_EQ(wynik, 0);
}

TEST(OdczytTest, NoMemoryForTheReadBufferClosesTheFile) {
  Rodzaje_plikow r;
  // A new thread has no buffer kept from a load before, so the reader must allocate one.
  int przed = -1, w_trakcie = -1, po = -1;
  bool otwarty = true;
  std::string przyczyna;
  std::thread watek([&] {
    przed = Deskryptory();
    bez_pamieci = true;
    {
      Plik_do_odczytu plik((r.folder / "dobry.txt").c_str());
      bez_pamieci = false;
      otwarty = plik.Otwarty();
      przyczyna = plik.Przyczyna() != nullptr ? plik.Przyczyna() : "";
      w_trakcie = Deskryptory();
    }
    po = Deskryptory();
  });
  watek.join();
  EXPECT_FALSE(otwarty);
  EXPECT_EQ(przyczyna, "out of memory for the read buffer");
  EXPECT_EQ(w_trakcie, przed);
  EXPECT_EQ(po, przed);
}

TEST(ZapisTest, EveryRefusedTargetClosesWhatItOpened) {
  Rodzaje_plikow r;
  Zapisz_plik(r.folder / "plik.txt", "earlier\n");
  std::vector<Odmowa> odmowy = {
      {"a folder", r.folder / "folder", "Is a directory"},
      {"a link to a folder", r.folder / "do_folderu", "Is a directory"},
      {"a FIFO", r.folder / "fifo", "Not a regular file"},
      {"a link that points nowhere", r.folder / "donikad", "No such file or directory"},
      {"a name that ends in /", r.folder / "plik.txt/", "Is a directory"},
      {"a file in place of the folder", r.folder / "plik.txt/x.txt",
       nullptr},  // "cannot open the folder '...': Not a directory"
      {"a missing folder", r.folder / "brak/x.txt", nullptr},
      {"a null name", "", "no file name was given"},
  };
  if (r.urzadzenie) odmowy.push_back({"a device", r.folder / "urzadzenie", "Not a regular file"});
  Tabela_punktow tabela;
  for (const Odmowa& c : odmowy) {
    const char* nazwa = c.sciezka.empty() ? nullptr : c.sciezka.c_str();
    const int przed = Deskryptory();
    EXPECT_EQ(tabela.tablica.Zapisz(nazwa), 0) << c.nazwa;
    if (c.przyczyna != nullptr) {
      EXPECT_STREQ(tabela.tablica.Podaj_przyczyne(), c.przyczyna) << c.nazwa;
    } else {
      EXPECT_EQ(std::string(tabela.tablica.Podaj_przyczyne()).compare(0, 22, "cannot open the folder"), 0)
          << c.nazwa << ": " << tabela.tablica.Podaj_przyczyne();
    }
    EXPECT_EQ(Deskryptory(), przed) << c.nazwa;
  }
  EXPECT_EQ(r.folder.Zawartosc(), std::string("do_folderu dobry.txt donikad fifo folder plik.txt") +
                                      (r.urzadzenie ? " urzadzenie" : ""));
  if (!r.urzadzenie) GTEST_SKIP() << "no device node can be made here: that case is left out";
}

TEST(ZapisTest, AFolderOrAFileTheUserMayNotWriteClosesWhatItOpened) {
  struct Przypadek {
    const char* nazwa;
    mode_t folderu;  // the bits of nobody's folder
    mode_t pliku;    // the bits of nobody's earlier file in it, or 0 for none
  };
  const Przypadek przypadki[] = {
      {"a folder nobody may not write", 0555, 0},
      {"a folder nobody may not search", 0644, 0},
      {"a read-only file", 0755, 0444},
  };
  Tabela_punktow tabela;
  for (const Przypadek& c : przypadki) {
    Folder_tymczasowy folder;
    chmod(folder.Sciezka().c_str(), 0711);
    const std::string podfolder = folder / "d";
    mkdir(podfolder.c_str(), 0700);
    if (c.pliku != 0) {
      Zapisz_plik(podfolder + "/proba1.txt", "earlier\n");
      chmod((podfolder + "/proba1.txt").c_str(), c.pliku);
      chown((podfolder + "/proba1.txt").c_str(), uid_nobody, uid_nobody);
    }
    chown(podfolder.c_str(), uid_nobody, uid_nobody);
    chmod(podfolder.c_str(), c.folderu);
    // 0: refused, nothing left open; 1: a descriptor left open; 3: saved.
    const int wynik = Jako_nobody([&] {
      const int przed = Deskryptory();
      if (tabela.tablica.Zapisz((podfolder + "/proba1.txt").c_str())) return 3;
      return Deskryptory() == przed ? 0 : 1;
    });
    if (wynik == 2) GTEST_SKIP() << "cannot run as the user nobody here";
    EXPECT_EQ(wynik, 0) << c.nazwa;
  }
}

TEST(ZapisTest, BothPathsCloseWhatTheyOpenedWhenASaveSucceedsOrItsWriteOrRenameFails) {
  struct Przypadek {
    const char* nazwa;
    long limit;            // RLIMIT_FSIZE, or -1 for none
    bool cel_folderem;     // the target becomes a folder once the file to write is open
    bool zapisany;
  };
  const Przypadek przypadki[] = {
      {"a save that succeeds", -1, false, true},
      {"no byte may be written", 0, false, false},
      {"the write stops part way", 40, false, false},
      {"the rename meets a folder", -1, true, false},
  };
  for (bool nazwana : {false, true}) {
    for (const Przypadek& c : przypadki) {
      const std::string opis = std::string(Nazwa_drogi(nazwana)) + ", " + c.nazwa;
      Folder_tymczasowy folder;
      const std::string cel = folder / "proba1.txt";
      // 0: as expected, nothing left open; 1: a descriptor left open; 3: the wrong result.
      const int wynik = Droga_zapisu(nazwana, [&] {
        Tabela_punktow tabela;
        signal(SIGXFSZ, SIG_IGN);
        if (c.limit >= 0) {
          const rlimit ograniczenie = {static_cast<rlim_t>(c.limit), static_cast<rlim_t>(c.limit)};
          setrlimit(RLIMIT_FSIZE, &ograniczenie);
        }
        const int przed = Deskryptory();
        int zapisany;
        if (c.cel_folderem) {
          Plik_zastepczy plik(cel.c_str());
          if (!plik.Otwarty() || mkdir(cel.c_str(), 0700) != 0) return 4;
          plik.Strumien() << "<Definicja_obiektu>\n";
          zapisany = plik.Zatwierdz();
          if (!zapisany && plik.Blad() != EISDIR) return 5;
        } else {
          zapisany = tabela.tablica.Zapisz(cel.c_str());
        }
        if (zapisany != c.zapisany) return 3;
        return Deskryptory() == przed ? 0 : 1;
      });
      if (wynik == 2) GTEST_SKIP() << "no mount namespace to hide /proc in";
      EXPECT_EQ(wynik, 0) << opis << " (1: a descriptor left open; 3: saved or not, unexpectedly; 4, 5: set-up)";
      EXPECT_EQ(folder.Zawartosc(), c.zapisany || c.cel_folderem ? "proba1.txt" : "") << opis;
    }
  }
}

// One system call of a traced run: its name, which call of that name it was, and its line.
struct Wywolanie {
  std::string nazwa;
  int ktore;
  std::string wiersz;
};

const char* const sledzone =
    "openat,newfstatat,fstat,statx,fstatfs,faccessat2,fchown,fchmod,read,write,fsync,linkat,renameat,close,unlinkat";

// The calls of a traced run (strace -y) that name something in folder, in order.
std::vector<Wywolanie> W_folderze(const std::string& slad, const std::string& folder) {
  std::vector<Wywolanie> wywolania;
  std::map<std::string, int> licznik;
  std::istringstream wiersze(slad);
  for (std::string wiersz; std::getline(wiersze, wiersz);) {
    const std::size_t nawias = wiersz.find('(');
    if (nawias == std::string::npos || wiersz.compare(0, 3, "---") == 0 || wiersz.compare(0, 3, "+++") == 0) continue;
    const std::string nazwa = wiersz.substr(0, nawias);
    const int ktore = ++licznik[nazwa];
    if (wiersz.find(folder) != std::string::npos) wywolania.push_back({nazwa, ktore, wiersz});
  }
  return wywolania;
}

struct Przebieg {
  int status;
  std::string wyjscie;
  std::string slad;
};

// Runs the helper under strace: "zapisz" or "czytaj" of folder's proba1.txt, with the given
// injections.
Przebieg Pomocnik(const std::string& tryb, const Folder_tymczasowy& folder, const std::vector<std::string>& wstrzykniecia) {
  Folder_tymczasowy slad;
  Opcje_uruchomienia opcje;
  opcje.przed = {"strace", "-o", slad / "slad", "-y", "-e", std::string("trace=") + sledzone};
  for (const std::string& w : wstrzykniecia) {
    opcje.przed.push_back("-e");
    opcje.przed.push_back("inject=" + w);
  }
  opcje.argumenty = {tryb, folder / "proba1.txt"};
  // From another folder, so that strace -y names folder only where the helper uses its files.
  const Wynik_programu wynik = Uruchom(KATALOG_DESKRYPTORY, slad.Sciezka(), opcje);
  return {wynik.status, wynik.wyjscie, Czytaj_plik(slad / "slad")};
}

TEST(WstrzyknietyBladTest, EveryFailedCallOfASaveAndOfALoadLeavesNoDescriptorOpen) {
  if (!Na_sciezce("strace")) GTEST_SKIP() << "strace not found";
  Zmienna asan("ASAN_OPTIONS", Opcje_asan("detect_leaks=0"));  // no leak checker under ptrace
  Folder_tymczasowy folder;
  ASSERT_EQ(Pomocnik("zapisz", folder, {}).status, 0);
  const std::string plik = Czytaj_plik(folder / "proba1.txt");
  struct Tryb {
    const char* nazwa;
    const char* tryb;
    bool bez_nienazwanych;  // the open of the unnamed file fails with EOPNOTSUPP
  };
  const Tryb tryby[] = {
      {"save", "zapisz", false}, {"save without unnamed files", "zapisz", true}, {"load", "czytaj", false}};
  int przebiegi = 0;
  for (const Tryb& t : tryby) {
    std::vector<std::string> stale;
    if (t.bez_nienazwanych) {
      int nienazwany = 0;
      for (const Wywolanie& w : W_folderze(Pomocnik(t.tryb, folder, {}).slad, folder.Sciezka())) {
        if (w.nazwa == "openat" && w.wiersz.find("O_TMPFILE") != std::string::npos) nienazwany = w.ktore;
      }
      ASSERT_GT(nienazwany, 0) << "no unnamed file: this file system has none";
      stale.push_back("openat:error=EOPNOTSUPP:when=" + std::to_string(nienazwany));
    }
    const Przebieg wzor = Pomocnik(t.tryb, folder, stale);
    ASSERT_EQ(wzor.status, 0) << t.nazwa << ": strace cannot trace the helper here";
    const std::vector<Wywolanie> wywolania = W_folderze(wzor.slad, folder.Sciezka());
    ASSERT_GT(wywolania.size(), 3u) << t.nazwa << "\n" << wzor.slad;
    for (const Wywolanie& w : wywolania) {
      // strace fails a call by not making it: a close it fails leaves its descriptor open
      // whatever the program does (and the save counts a failed close as one that closed).
      if (w.nazwa == "close") continue;
      // Without unnamed files the failed open stays injected, and strace takes one injection
      // for each call name: the other opens are not tried.
      if (t.bez_nienazwanych && w.nazwa == "openat") continue;
      // Two calls a save can do without: the look at whether the target is a link (a target
      // that cannot be looked at is taken as named) and the folder's limit of a name (NAME_MAX
      // then).
      const bool zbedne = (w.nazwa == "newfstatat" && w.wiersz.find("AT_SYMLINK_NOFOLLOW") != std::string::npos) ||
                          w.nazwa == "fstatfs";
      Zapisz_plik(folder / "proba1.txt", plik);
      std::vector<std::string> wstrzykniecia = stale;
      wstrzykniecia.push_back(w.nazwa + ":error=EIO:when=" + std::to_string(w.ktore));
      const Przebieg przebieg = Pomocnik(t.tryb, folder, wstrzykniecia);
      ++przebiegi;
      const std::string opis = std::string(t.nazwa) + ", " + w.nazwa + " #" + std::to_string(w.ktore) + ": " + w.wiersz;
      ASSERT_EQ(przebieg.status, 0) << opis;
      std::istringstream wyjscie(przebieg.wyjscie);
      int przed = -1, po = -1, wynik = -1;
      ASSERT_TRUE(wyjscie >> przed >> po >> wynik) << opis << "\n" << przebieg.wyjscie;
      EXPECT_EQ(po, przed) << opis;
      if (!zbedne) {
        EXPECT_EQ(wynik, 0) << opis << ": the failure did not fail the " << t.nazwa;
      }
      EXPECT_EQ(folder.Zawartosc(), "proba1.txt") << opis;
    }
  }
  std::cerr << przebiegi << " runs with a failed call\n";
}

// A program that checks fifteen folders and then a sound file, under a limit of sixteen open
// files, as a user's shell would set it: every folder refused, the file checked.
TEST(LimitPlikowTest, FifteenRefusedFoldersLeaveRoomForTheSixteenthFile) {
  Folder_tymczasowy folder;
  Zapisz_plik(folder / "proba1.txt", Czytaj_plik(Dane("proba1.txt")));
  Opcje_uruchomienia opcje;
  std::string bledy;
  for (int i = 1; i <= 15; ++i) {
    const std::string nazwa = "d" + std::to_string(i);
    mkdir((folder / nazwa).c_str(), 0700);
    opcje.argumenty.push_back(nazwa);
    bledy += "catalogue_check: cannot read " + nazwa + ": Is a directory\n";
  }
  opcje.argumenty.push_back("proba1.txt");
  Opcje_uruchomienia bez_limitu;
  bez_limitu.argumenty = {"proba1.txt"};
  const Wynik_programu sam = Uruchom(KATALOG_CHECK, folder.Sciezka(), bez_limitu);
  ASSERT_EQ(sam.status, 0) << sam.bledy;
  opcje.przed = {"sh", "-c", "ulimit -n 16 && exec \"$0\" \"$@\""};
  const Wynik_programu wynik = Uruchom(KATALOG_CHECK, folder.Sciezka(), opcje);
  EXPECT_EQ(wynik.bledy, bledy);
  EXPECT_EQ(wynik.wyjscie, sam.wyjscie);
  EXPECT_EQ(wynik.status, 2);
}

}  // namespace
