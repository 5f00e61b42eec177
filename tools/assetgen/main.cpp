// assetgen: writes the placeholder asset pack described by the manifest into a folder.
//   assetgen --manifest FILE --skeletons FILE --font FILE --licence FILE --out DIR
//            [--emoji FILE --emoji-licence FILE] [--contact-sheet DIR] [--only PREFIX] [--jobs N] [--labels]
//   assetgen --icons DIR --icon-name NAME [--emoji FILE]
// --icons writes the game's menu icon instead, at the desktop's usual sizes, as an icon theme's
// folders: DIR/hicolor/NxN/apps/NAME.png.
// --labels writes each row's label onto its picture, for telling placeholder art apart.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "app_icon.h"
#include "canvas.h"
#include "label.h"
#include "manifest.h"
#include "painters.h"
#include "particles.h"
#include "skeletons.h"
#include "vector_art.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
  std::string manifest, skeletons, font, licence, out, sheet, only, icons, iconName;
  // These two start from paths set at build time, so they need no option on the command line. An
  // empty emojiLicence makes main skip that copy.
  std::string emoji = ASSETGEN_EMOJI_JSON, emojiLicence = ASSETGEN_EMOJI_LICENCE;
  // Zero or less lets main choose the number of threads from the machine.
  int jobs = 0;
  bool labels = false;
};

bool parse(int argc, char** argv, Options& o) {
  std::map<std::string, std::string*> flags = {{"--manifest", &o.manifest}, {"--skeletons", &o.skeletons},
                                               {"--font", &o.font},         {"--licence", &o.licence},
                                               {"--out", &o.out},           {"--contact-sheet", &o.sheet},
                                               {"--only", &o.only},         {"--emoji", &o.emoji},
                                               {"--emoji-licence", &o.emojiLicence}, {"--icons", &o.icons},
                                               {"--icon-name", &o.iconName}};
  // Options are read in pairs of name and value, hence the step of two.
  for (int i = 1; i < argc; i += 2) {
    std::string f = argv[i];
    if (f == "--labels") {
      o.labels = true;
      // This option has no value, so stepping back one makes the loop's step of two land on the
      // next argument.
      --i;
    } else if (i + 1 >= argc) {
      std::fprintf(stderr, "assetgen: %s needs a value\n", f.c_str());
      return false;
    } else if (f == "--jobs") {
      o.jobs = std::atoi(argv[i + 1]);
    } else if (flags.count(f)) {
      *flags[f] = argv[i + 1];
    } else {
      std::fprintf(stderr, "assetgen: unknown option %s\n", f.c_str());
      return false;
    }
  }
  // Two sets of options are enough to run: a folder and name for the icons, or the four paths of a
  // pack run. The font's licence may be left out.
  return (!o.icons.empty() && !o.iconName.empty()) || (!o.manifest.empty() && !o.skeletons.empty() && !o.font.empty() && !o.out.empty());
}

// Every row must be something the generator can make, before anything is written.
bool validate(const std::vector<Entry>& entries, std::string& error) {
  // A first pass collects the image names, so that a row may refer to an image that stands further
  // down in the manifest.
  std::set<std::string> names, images;
  for (const Entry& e : entries) {
    if (!names.insert(e.name).second) error += "duplicate " + e.name + "\n";
    if (e.kind == "image") images.insert(e.name);
  }
  // Problems are gathered rather than returned at the first one, so a single run reports them all.
  for (const Entry& e : entries) {
    std::string at = "line " + std::to_string(e.line) + " " + e.name + ": ";
    if (e.kind == "image" && !knownShape(e.shape)) error += at + "unknown shape " + e.shape + "\n";
    // "...@FILE..." in an argument names another row of the pack that the picture is made of.
    if (auto ref = e.parameter().find('@'); e.kind == "image" && ref != std::string::npos) {
      std::string file = e.parameter().substr(ref + 1, e.parameter().find('/', ref) - ref - 1);
      if (!images.count(file)) error += at + "shows " + file + ", which is not in the pack\n";
    }
    if (e.kind == "image" && e.painter() == "emoji" && !emojiSet().has(e.parameter()))
      error += at + "the emoji set has no picture " + e.parameter() + "\n";
    if (e.kind == "particle") {
      if (!knownEffect(e.shape)) error += at + "unknown effect " + e.shape + "\n";
      // A particle row's label is its texture: either the word "embedded", or an image that has a
      // row of its own.
      if (e.label != "embedded" && !images.count(e.label)) error += at + "texture " + e.label + " is not in the pack\n";
    }
    if (e.kind != "image" && e.kind != "sound" && e.kind != "particle" && e.kind != "skeleton" &&
        e.kind != "skeleton-atlas" && e.kind != "font")
      error += at + "unknown kind " + e.kind + "\n";
  }
  // The text doubles as the result, so the caller has to pass in an empty `error`.
  return error.empty();
}

// Set once in main before the workers start and just read after that, so it needs no lock.
bool gLabels = false;  // --labels

// Makes one picture at the row's own size. The painter reports where a label suits its drawing,
// and that place is used when labels are switched on.
Canvas paint(const Entry& e, Labeller& labels) {
  Canvas c(e.width, e.height);
  LabelPlace place;
  paintImage(e, c, &place);
  if (gLabels) labels.draw(c, e.label, place);
  return c;
}

bool writeBytes(const fs::path& p, const std::vector<uint8_t>& b) { return writeFile(p.string(), b.data(), b.size()); }
bool writeText(const fs::path& p, const std::string& s) { return writeFile(p.string(), s.data(), s.size()); }

// The menu icon at the sizes desktop themes look for.
bool writeIcons(const std::string& folder, const std::string& name) {
  constexpr int kSizes[] = {48, 64, 128, 256};
  // A size that fails is reported and the others are still written; the result is false if one of
  // them failed.
  bool ok = true;
  for (int size : kSizes) {
    Canvas c(size, size);
    paintAppIcon(c);
    const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
    const fs::path file = fs::path(folder) / "hicolor" / sizes / "apps" / (name + ".png");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec || !writeBytes(file, c.encodePng())) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
      ok = false;
    }
  }
  return ok;
}

// Makes the file or files of one row, chosen by its kind. It runs on several threads at once for
// different rows, and a false result is counted by the worker as a failure.
bool generate(const Entry& e, const Options& o, const SkeletonTable& skel, Labeller& labels, std::string& error) {
  fs::path path = fs::path(o.out) / e.name;
  if (e.kind == "image") return writeBytes(path, paint(e, labels).encodePng());
  if (e.kind == "sound") return true;  // soundgen makes the sounds
  if (e.kind == "particle") {
    std::vector<uint8_t> png;
    if (e.label == "embedded") {
      // The embedded texture has no manifest row, so one is made up for it: 64 x 64 and white. Its
      // label "-" is one the labeller skips, which keeps text off the texture even with --labels.
      Entry tex{e.name, "image", 64, 64, effectTexturePainter(e.shape), "ffffff", "-", e.line};
      png = paint(tex, labels).encodePng();
    }
    return writeText(path, particlePlist(e, png));
  }
  if (e.kind == "skeleton") return writeSkeleton(e, skel, o.out, error);
  if (e.kind == "font") {
    // Both copies report through `ec`, and the licence is copied after the font has succeeded, so
    // a failure of either one gives false.
    std::error_code ec;
    fs::copy_file(o.font, path, fs::copy_options::overwrite_existing, ec);
    if (!ec && !o.licence.empty())
      fs::copy_file(o.licence, path.parent_path() / "LICENSE-LiberationSans.txt", fs::copy_options::overwrite_existing, ec);
    return !ec;
  }
  return true;  // atlases are written with their skeleton
}

// Contact sheets: pages of thumbnails with their names, for looking at the pack.
void contactSheets(const std::vector<Entry>& images, const Options& o, Labeller& labels) {
  const int cols = 10, rows = 8, cell = 128, perPage = cols * rows;
  fs::create_directories(o.sheet);
  for (size_t first = 0, page = 1; first < images.size(); first += perPage, ++page) {
    Canvas sheet(cols * cell, rows * cell);
    for (int y = 0; y < sheet.height(); ++y)
      for (int x = 0; x < sheet.width(); ++x)
        sheet.set(x, y, ((x / 8 + y / 8) % 2) ? Colour{0.8f, 0.8f, 0.8f, 1} : Colour{0.92f, 0.92f, 0.92f, 1});
    for (size_t i = first; i < std::min(images.size(), first + perPage); ++i) {
      const Entry& e = images[i];
      Canvas img = paint(e, labels);
      // Cells fill row by row: the 13th picture of a page has offset 12, which gives column 2 and
      // row 1, so its corner is at (256, 128).
      int cx = int((i - first) % cols) * cell, cy = int((i - first) / cols) * cell;
      float s = std::min(float(cell - 20) / e.width, float(cell - 8) / e.height);
      int w = std::max(1, int(e.width * s)), h = std::max(1, int(e.height * s));
      sheet.drawScaled(img, cx + (cell - w) / 2, cy + 2 + (cell - 20 - h) / 2, w, h);
      Canvas tag(cell - 2, 16);
      // The name is written on a pale strip of its own. The labeller draws just where the picture
      // is more than half opaque, so without this fill no letter would appear.
      tag.fill(box(tag.width() / 2.0f, 8, tag.width() / 2.0f, 8), Colour{1, 1, 1, 0.85f});
      // The prefix is 11 characters long; dropping it leaves more of the narrow strip for the part
      // that tells names apart.
      std::string name = e.name.rfind("TQD_200621_", 0) == 0 ? e.name.substr(11) : e.name;
      labels.draw(tag, name.substr(0, name.rfind('.')), LabelPlace::Centre);
      sheet.drawScaled(tag, cx + 1, cy + cell - 17, tag.width(), tag.height());
    }
    char file[64];
    std::snprintf(file, sizeof file, "sheet_%02zu.png", page);
    writeBytes(fs::path(o.sheet) / file, sheet.encodePng());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: assetgen --manifest FILE --skeletons FILE --font FILE --licence FILE --out DIR "
                 "[--emoji FILE --emoji-licence FILE] [--contact-sheet DIR] [--only PREFIX] [--jobs N] [--labels]\n"
                 "       assetgen --icons DIR --icon-name NAME [--emoji FILE]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  gLabels = o.labels;
  std::string error;
  // The emoji pictures are loaded before the manifest is checked, because validate() asks the set
  // whether it has each picture that is named.
  if (!emojiSet().load(o.emoji, error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  // The icon run ends here and reads no manifest, skeleton table or font.
  if (!o.icons.empty()) return writeIcons(o.icons, o.iconName) ? 0 : 1;
  auto entries = readManifest(o.manifest, error);
  SkeletonTable skel;
  // The order matters: validate() dereferences `entries`, and the test before it stops the chain
  // when the manifest could not be read.
  if (!entries || !readSkeletonTable(o.skeletons, skel, error) || !validate(*entries, error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  // The painters keep this pointer, so `entries` must stay alive and unchanged until the workers
  // are joined. They get the whole manifest, not the --only selection, so a picture can still look
  // up a row that is not being made.
  setManifest(&*entries);
  std::vector<Entry> todo;
  for (const Entry& e : *entries)
    if (o.only.empty() || e.name.rfind(o.only, 0) == 0) todo.push_back(e);

  Labeller labels(o.font);
  if (!labels.ok()) std::fprintf(stderr, "assetgen: no labels: %s\n", SDL_GetError());

  // With --contact-sheet the run writes the sheets and returns; no file of the pack is made.
  if (!o.sheet.empty()) {
    std::vector<Entry> images;
    for (const Entry& e : todo)
      if (e.kind == "image") images.push_back(e);
    contactSheets(images, o, labels);
    std::printf("assetgen: contact sheets of %zu images in %s\n", images.size(), o.sheet.c_str());
    return 0;
  }

  std::error_code ec;
  fs::create_directories(o.out, ec);
  // Folders are made here on one thread, so the workers find them in place.
  for (const Entry& e : todo) fs::create_directories((fs::path(o.out) / e.name).parent_path(), ec);

  // Largest first so that the workers finish together.
  std::stable_sort(todo.begin(), todo.end(), [](const Entry& a, const Entry& b) {
    // Skeleton rows have no size of their own and count as 4096 x 4096 pixels, which puts them
    // ahead of smaller images. Other rows without a size cost 0 and go last.
    auto cost = [](const Entry& e) { return e.kind == "skeleton" ? 1 << 24 : e.width * e.height; };
    return cost(a) > cost(b);
  });
  // hardware_concurrency() may return 0 when the count is unknown; the outer max turns that into
  // one thread. The automatic choice stops at 8, while --jobs may ask for more.
  int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  std::mutex errMutex;
  auto worker = [&] {
    // Each fetch of the atomic counter hands out a different index, so no row is made twice. A
    // worker ends when its index is past the list.
    for (size_t i; (i = next++) < todo.size();) {
      std::string err;
      if (!generate(todo[i], o, skel, labels, err)) {
        // The lock keeps the messages of different workers from mixing.
        std::lock_guard<std::mutex> lock(errMutex);
        std::fprintf(stderr, "assetgen: cannot write %s %s\n", todo[i].name.c_str(), err.c_str());
        ++failures;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < jobs; ++i) threads.emplace_back(worker);
  // The joins come before the count of failures is read and before the labeller and manifest go
  // out of scope.
  for (auto& t : threads) t.join();
  // The emoji set's licence travels with the pictures drawn from it.
  if (!o.emojiLicence.empty()) {
    fs::copy_file(o.emojiLicence, fs::path(o.out) / "LICENSE-FluentEmoji.txt", fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", o.emojiLicence.c_str(), ec.message().c_str());
      ++failures;
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("assetgen: %zu files in %s, %.2f s, %d jobs\n", todo.size(), o.out.c_str(), secs, jobs);
  // A failed file does not stop the run, but it makes the exit code 1; a bad command line gives 2.
  return failures ? 1 : 0;
}
