// Replays files through the fuzz target without libFuzzer: every file named, and every file in
// every folder named. Any finding ends the process, as it would end a fuzz run. A file that
// cannot be read, or a folder that holds no input, fails the replay: it would pass on nothing.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar);

namespace {

int Odtworz_plik(const std::string& sciezka) {
  std::ifstream plik(sciezka, std::ios::binary);
  if (!plik) {
    std::fprintf(stderr, "cannot read %s\n", sciezka.c_str());
    return 0;
  }
  const std::vector<char> dane((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dane.data()), dane.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int odtworzone = 0;
  for (int i = 1; i < argc; ++i) {
    struct stat st;
    if (stat(argv[i], &st) != 0) {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
    if (!S_ISDIR(st.st_mode)) {
      if (!Odtworz_plik(argv[i])) return 1;
      ++odtworzone;
      continue;
    }
    DIR* folder = opendir(argv[i]);
    if (folder == nullptr) {
      std::fprintf(stderr, "cannot read the folder %s\n", argv[i]);
      return 1;
    }
    int w_folderze = 0;
    while (dirent* wpis = readdir(folder)) {
      if (wpis->d_name[0] == '.') continue;
      if (!Odtworz_plik(std::string(argv[i]) + "/" + wpis->d_name)) {
        closedir(folder);
        return 1;
      }
      ++w_folderze;
    }
    closedir(folder);
    if (w_folderze == 0) {
      std::fprintf(stderr, "the folder %s holds no input\n", argv[i]);
      return 1;
    }
    odtworzone += w_folderze;
  }
  std::printf("%d inputs replayed\n", odtworzone);
  return 0;
}
