/*
 * Arranges rendered frames on one texture and writes the result as a PNG, a plist and a labelled
 * sheet of thumbnails. packSheet runs skylinePack once per candidate width and stores the best
 * positions in the items' x and y, with the sheet size in its two reference arguments.
 * writeSheetPng and writePlist read those positions, so both need a successful packSheet first and
 * must be given the same items and size, or the plist will not match the image. writeContactSheet
 * ignores x and y and lays the frames out in its own grid.
 */
#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Paint.h"

namespace art {

namespace {

// Added to the right and far side of a frame only, so neighbours end up 2 texels apart, not 4.
constexpr int kPadding = 2;

// Rows of four texels keep every upload aligned for any unpack alignment.
int roundUpToFour(int v) { return (v + 3) / 4 * 4; }

// One flat step of the skyline: from x, for width texels, rows from y onwards are free.
struct SkyNode {
    int x, y, width;
};

// Bottom-left skyline: place each rectangle where its top edge ends lowest.
bool skylinePack(std::vector<Placed*>& order, int width, int height) {
    // The nodes stay sorted by x and cover 0 to width without gaps; the scan below relies on both.
    // At width 64, a 30x10 frame takes 32x12 and leaves {0,12,32} and {32,0,32}.
    std::vector<SkyNode> sky{{0, 0, width}};
    for (Placed* p : order) {
        const int w = p->frame->width + kPadding, h = p->frame->height + kPadding;
        int bestY = 1 << 30, bestX = 0, bestIndex = -1, bestWidth = 1 << 30;
        for (size_t i = 0; i < sky.size(); ++i) {
            if (sky[i].x + w > width + kPadding) continue;
            int y = 0, remaining = w;
            size_t j = i;
            // The frame rests on the highest step it spans, so walk right from node i until its
            // whole width is covered and keep the largest y.
            while (remaining > 0 && j < sky.size()) {
                y = std::max(y, sky[j].y);
                remaining -= sky[j].width;
                ++j;
            }
            // Width left over means the span ran past the right end. Padding may hang over the far
            // edge, so a frame 2048 high still fits at y 0: 2050 <= 2050.
            if (remaining > 0 || y + h > height + kPadding) continue;
            // On a tie the narrower step wins, which saves wide steps for wide frames.
            if (y + h < bestY || (y + h == bestY && sky[i].width < bestWidth)) {
                bestY = y + h;
                bestX = sky[i].x;
                bestIndex = static_cast<int>(i);
                bestWidth = sky[i].width;
            }
        }
        // Frames handled before this one keep the x and y of the failed trial; packSheet ignores
        // them.
        if (bestIndex < 0) return false;
        p->x = bestX;
        // bestY holds the far edge, y + h, so take the height off again to get the origin.
        p->y = bestY - h;
        // Raise the skyline under the new rectangle.
        SkyNode node{bestX, bestY, w};
        std::vector<SkyNode> next;
        for (const SkyNode& n : sky) {
            const int left = n.x, right = n.x + n.width;
            if (right <= node.x || left >= node.x + node.width) {
                next.push_back(n);
                continue;
            }
            // A node partly under the rectangle keeps the piece that sticks out on either side;
            // one node can leave both pieces.
            if (left < node.x) next.push_back({left, n.y, node.x - left});
            if (right > node.x + node.width)
                next.push_back({node.x + node.width, n.y, right - node.x - node.width});
        }
        next.push_back(node);
        std::sort(next.begin(), next.end(), [](const SkyNode& a, const SkyNode& b) { return a.x < b.x; });
        // Merge neighbours at the same height.
        sky.clear();
        // Sorting by x comes first because this loop compares a node only with the one before it.
        for (const SkyNode& n : next) {
            if (!sky.empty() && sky.back().y == n.y && sky.back().x + sky.back().width == n.x)
                sky.back().width += n.width;
            else
                sky.push_back(n);
        }
    }
    return true;
}

}  // namespace

bool packSheet(std::vector<Placed>& items, int& sheetWidth, int& sheetHeight) {
    std::vector<Placed*> order;
    for (Placed& p : items) order.push_back(&p);
    // Tall frames go first, so shorter ones can fill in beside them. The name breaks ties, which
    // keeps the layout independent of the input order when names differ.
    std::sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) {
        if (a->frame->height != b->frame->height) return a->frame->height > b->frame->height;
        if (a->frame->width != b->frame->width) return a->frame->width > b->frame->width;
        return a->frame->name < b->frame->name;
    });
    // Every sheet is decoded and held whole: a power-of-two sheet wasted up
    // to half of its pixels. Try the widths and keep the smallest area.
    constexpr int kMaxSide = 2048, kStep = 64;
    // -1 means no width has worked yet. An empty list does succeed, with area 0 and a 0 x 0 sheet.
    long bestArea = -1;
    std::vector<std::pair<int, int>> bestPlaces;
    for (int width = kStep; width <= kMaxSide; width += kStep) {
        if (!skylinePack(order, width, kMaxSide)) continue;
        int usedW = 0, usedH = 0;
        for (const Placed* p : order) {
            usedW = std::max(usedW, p->x + p->frame->width);
            usedH = std::max(usedH, p->y + p->frame->height);
        }
        // Measured from the frames without padding, so the sheet can be narrower than the trial
        // width: 61 used texels give 64.
        const int w = roundUpToFour(usedW), h = roundUpToFour(usedH);
        const long area = long(w) * h;
        if (bestArea >= 0 && area >= bestArea) continue;
        bestArea = area;
        sheetWidth = w;
        sheetHeight = h;
        bestPlaces.clear();
        // Saved in the order of items, not of the sorted pointers, so the index matches when they
        // are copied back.
        for (const Placed& p : items) bestPlaces.emplace_back(p.x, p.y);
    }
    if (bestArea < 0) return false;
    // Later trials have overwritten x and y, so the winning positions must be restored here.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].x = bestPlaces[i].first;
        items[i].y = bestPlaces[i].second;
    }
    return true;
}

bool writeSheetPng(const std::string& path, const std::vector<Placed>& items, int width, int height) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    // SOURCE copies colour and alpha as they are instead of blending them with the empty sheet.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Placed& p : items) {
        cairo_set_source_surface(cr, p.image, p.x, p.y);
        cairo_rectangle(cr, p.x, p.y, p.frame->width, p.frame->height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

bool writePlist(const std::string& path, const std::string& textureFile, const std::vector<Placed>& items,
                int width, int height) {
    // Sorting pointers by name gives a steady key order in the file and leaves the caller's vector
    // alone.
    std::vector<const Placed*> sorted;
    for (const Placed& p : items) sorted.push_back(&p);
    std::sort(sorted.begin(), sorted.end(),
              [](const Placed* a, const Placed* b) { return a->frame->name < b->frame->name; });
    std::ofstream out(path);
    if (!out) return false;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Placed* p : sorted) {
        const int w = p->frame->width, h = p->frame->height;
        // Frames are neither trimmed nor turned, so offset is zero and the source size equals the
        // frame size. A 30x10 frame at 32,0 is written as {{32,0},{30,10}}.
        out << "        <key>" << p->frame->name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << p->x << "," << p->y << "},{" << w
            << "," << h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << "," << h
            << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << w << "," << h << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << textureFile << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    // A stream's fail state sticks, so a failed insertion anywhere above shows up here.
    return static_cast<bool>(out);
}

bool writeContactSheet(const std::string& path, const std::string& title, const std::vector<Placed>& items) {
    constexpr int kCell = 300, kLabel = 30, kGap = 12, kColumns = 6, kHeader = 44;
    std::vector<const Placed*> sorted;
    for (const Placed& p : items) sorted.push_back(&p);
    std::sort(sorted.begin(), sorted.end(),
              [](const Placed* a, const Placed* b) { return a->frame->name < b->frame->name; });
    const int columns = std::min<int>(kColumns, static_cast<int>(sorted.size()));
    // Rounds up, and expects at least one item since columns is the divisor. Eight items give 6
    // columns and (8 + 5) / 6 = 2 rows, a sheet of 1884 x 740.
    const int rows = (static_cast<int>(sorted.size()) + columns - 1) / columns;
    const int width = kGap + columns * (kCell + kGap);
    const int height = kHeader + rows * (kCell + kLabel + kGap) + kGap;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    TextStyle head;
    head.font = Font::Latin;
    head.size = 20;
    head.fill = kInk;
    head.outlineWidth = 0;
    head.embolden = 0;
    text(cr, title, width / 2.0, kHeader / 2.0, head);
    TextStyle label = head;
    label.size = 12;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Placed* p = sorted[i];
        const int cx = kGap + static_cast<int>(i % columns) * (kCell + kGap);
        const int cy = kHeader + static_cast<int>(i / columns) * (kCell + kLabel + kGap);
        // Checkerboard shows what is transparent.
        for (int y = 0; y < kCell; y += 10)
            for (int x = 0; x < kCell; x += 10) {
                const bool dark = ((x / 10) + (y / 10)) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
                cairo_rectangle(cr, cx + x, cy + y, 10, 10);
                cairo_fill(cr);
            }
        // Capped at 1, so small frames keep their real size. A 600x400 frame gets 0.5 and is drawn
        // 300x200, 50 below the top of its cell.
        const double k = std::min(1.0, std::min(static_cast<double>(kCell) / p->frame->width,
                                                static_cast<double>(kCell) / p->frame->height));
        const double dw = p->frame->width * k, dh = p->frame->height * k;
        cairo_save(cr);
        // Translate before scaling, so that the centring offset is in sheet pixels and is not
        // shrunk by k.
        cairo_translate(cr, cx + (kCell - dw) / 2, cy + (kCell - dh) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, p->image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        char caption[160];
        // A long name is cut to fit the buffer, which can lose the size at the end.
        std::snprintf(caption, sizeof caption, "%s  %dx%d", p->frame->name.c_str(), p->frame->width,
                      p->frame->height);
        textFit(cr, caption, cx + kCell / 2.0, cy + kCell + kLabel / 2.0, label, kCell);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace art
