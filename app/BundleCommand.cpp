/*
 * Adds the `bundle` command with its `pack` and `list` subcommands. The parser fills one shared
 * options struct, and the callback handed back to the caller picks the handler by which subcommand
 * was parsed. Both handlers open a bundle through the same loader, print their results to stdout,
 * and turn the errors they catch into a line on stderr and a failure status.
 */
#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Subcommands.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"

namespace Tarrowind {

namespace {

// Pack fills `dir` and `out`, list fills `file`; the fields of the other subcommand stay empty.
struct BundleOptions {
    CLI::App* pack = nullptr;
    CLI::App* list = nullptr;
    std::string dir;
    std::string out;
    std::string file;
};

int RunPack(const BundleOptions& options) {
    try {
        Platform::PackBundle(options.dir, options.out);
        // Loading the new file back shows that it opens and supplies the name and asset count for
        // the report.
        const auto bundle = Platform::AssetBundle::LoadFromFile(options.out);
        fmt::print("{}: bundle \"{}\", {} assets, {} bytes\n", options.out, bundle->Name(),
                   bundle->Entries().size(), std::filesystem::file_size(options.out));
        return ExitSuccess;
    } catch (const Platform::BundlePackError& e) {
        fmt::print(stderr, "tarrowind bundle pack: {}\n", e.what());
    } catch (const Platform::InvalidBundle& e) {
        fmt::print(stderr, "tarrowind bundle pack: the packed bundle does not load: {}\n",
                   e.what());
    }
    return ExitFailure;
}

// The name, then one line per asset (per scene in a scene bundle): path, kind, size in bytes.
int RunList(const BundleOptions& options) {
    try {
        const auto bundle = Platform::AssetBundle::LoadFromFile(options.file);
        fmt::print("{}\n", bundle->Name());
        for (const Platform::BundleManifest::Entry& entry : bundle->Entries()) {
            fmt::print("{}\t{}\t{}\n", entry.path, Platform::AssetKindName(entry.kind), entry.size);
        }
        return ExitSuccess;
    } catch (const Platform::InvalidBundle& e) {
        fmt::print(stderr, "tarrowind bundle list: {}\n", e.what());
    }
    return ExitFailure;
}

}  // namespace

Subcommand AddBundleCommand(CLI::App& app) {
    // Shared because the parser writes into these fields after this function has returned; the
    // callback's copy keeps them alive until it runs.
    auto options = std::make_shared<BundleOptions>();
    CLI::App* bundle = app.add_subcommand(
        "bundle", "Pack a bundle folder into a bundle archive, or list a bundle");
    // Exactly one subcommand must be given, so in the callback "not pack" means list.
    bundle->require_subcommand(1);

    options->pack = bundle->add_subcommand(
        "pack", "Pack the folder DIR, described by its bundle.json, into the bundle FILE");
    options->pack->add_option("DIR", options->dir, "A folder holding bundle.json and its files")
        ->required();
    options->pack->add_option("--out", options->out, "The bundle file to write")->required();

    options->list = bundle->add_subcommand(
        "list", "Print the bundle's name, then each asset's path, kind and size in bytes");
    options->list->add_option("FILE", options->file, "A bundle file")->required();

    return {bundle,
            [options] { return options->pack->parsed() ? RunPack(*options) : RunList(*options); }};
}

}  // namespace Tarrowind
