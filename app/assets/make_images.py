#!/usr/bin/env python3
"""Draws the interface kit's bundled images and writes assets.qrc.

The kit's image table names every file; this script draws each one (vector icons as small
SVG documents, raster pictures as PNG files painted pixel by pixel) so the images are our
own work and can be drawn again. Run it from anywhere; it writes beside itself:

    python3 app/assets/make_images.py
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "images")
ICONS = os.path.join(HERE, "icons")

GREEN = "#0E795D"
INK = "#030401"
BLACK = "#000000"
GREY = "#7B7676"


def svg(body, size=24, view=None):
    view = view or f"0 0 {size} {size}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="{view}">{body}</svg>\n')


def stroke(d, colour=BLACK, width=2):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def fill(d, colour=BLACK):
    return f'<path d="{d}" fill="{colour}"/>'


def circle(cx, cy, r, colour=BLACK, width=None, fill_colour=None):
    if width is None:
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}"/>'
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill_colour or "none"}" '
            f'stroke="{colour}" stroke-width="{width}"/>')


def ball(colour):
    return svg(circle(12, 12, 9, colour, 2)
               + stroke("M3.5 9.5c3 1.5 6 1.5 8.5 0s5.5-1.5 8.5 0M3.5 14.5c3-1.5 6-1.5 8.5 0s5.5 1.5 8.5 0", colour, 1.6))


def soccer(colour):
    pentagon = "M12 8.2l3.4 2.5-1.3 4h-4.2l-1.3-4z"
    spokes = "M12 8.2V3.2M15.4 10.7l4.6-1.6M14.1 14.7l2.8 4.1M9.9 14.7l-2.8 4.1M8.6 10.7L4 9.1"
    return svg(circle(12, 12, 9, colour, 1.8) + fill(pentagon, colour) + stroke(spokes, colour, 1.4))


def basketball(colour):
    return svg(circle(12, 12, 9, colour, 1.8)
               + stroke("M3 12h18M12 3v18M5.6 5.6c3.2 3.6 3.2 9.2 0 12.8M18.4 5.6c-3.2 3.6-3.2 9.2 0 12.8",
                        colour, 1.4))


def tennis(colour):
    return svg(circle(12, 12, 9, colour, 1.8)
               + stroke("M5.2 5.8c3.6 3.4 3.6 9 0 12.4M18.8 5.8c-3.6 3.4-3.6 9 0 12.4", colour, 1.6))


def shuttlecock(colour):
    return svg(circle(12, 19, 2.6, colour)
               + stroke("M10 17L6 5h12l-4 12M9 9.5h6M8.2 7l3.8 10 3.8-10", colour, 1.5))


def star(colour):
    return svg(fill("M12 2.8l2.8 5.8 6.3.9-4.6 4.4 1.1 6.3L12 17.2l-5.6 3 1.1-6.3-4.6-4.4 6.3-.9z",
                    colour))


def pin(colour):
    return svg(fill("M12 2a7 7 0 0 0-7 7c0 5.2 7 13 7 13s7-7.8 7-13a7 7 0 0 0-7-7zm0 9.6a2.6 2.6 0 1 1 0-5.2 "
                    "2.6 2.6 0 0 1 0 5.2z", colour))


def vector(colour):
    # A back arrow, the kit's generic vector glyph.
    return svg(stroke("M15 5l-7 7 7 7", colour, 2.2))


def illustration(accent, body):
    return svg(circle(60, 60, 56, "#ECF6F5") + body.replace("ACCENT", accent), 120)


SVGS = {
    "down_arrow_icon.svg": svg(stroke("M6 9l6 6 6-6")),
    "img_badminton_1.svg": svg('<ellipse cx="9" cy="8" rx="5" ry="6" fill="none" stroke="#030401" '
                               'stroke-width="1.6" transform="rotate(-35 9 8)"/>'
                               + stroke("M12.5 12.5L20 20", INK, 2) + circle(18, 6, 2, INK)),
    "img_ball_1.svg": ball(INK),
    "img_ball_1_1.svg": ball(GREEN),
    "img_ball_1_light_green_400.svg": ball("#9CCC65"),
    "basketball_icon.svg": basketball("#E8833A"),
    "img_basketball_1.svg": basketball(INK),
    "img_basket_ball_1_onerrorcontainer.svg": basketball(INK),
    "img_beachball_1.svg": svg(circle(12, 12, 9, INK, 1.6)
                               + fill("M12 3a9 9 0 0 1 8.6 6.3L12 12z", "#F4B400")
                               + fill("M12 12l-8.6 2.7A9 9 0 0 1 5 5.6z", "#1E74C4")
                               + fill("M12 12l5.4 7.2A9 9 0 0 1 8 20.1z", "#CD3232")),
    "img_biathlonist_1.svg": svg(circle(14, 4.5, 2, INK)
                                 + stroke("M13 7l-3 5 4 2-2 6M10 12l-4-1M14 8l4 2M3 21h17M16 3l5 7", INK, 1.6)),
    "camera_icon.svg": svg(stroke("M4 8h3l2-3h6l2 3h3v11H4z") + circle(12, 13, 3.5, BLACK, 2)),
    "cash_icon.svg": svg(stroke("M3 7h18v10H3z") + circle(12, 12, 2.6, BLACK, 2)
                         + stroke("M6 10v4M18 10v4", BLACK, 2)),
    "changing_room_icon.svg": svg(stroke("M12 6a2 2 0 1 1 2 2c-1 0-2 .8-2 2v1M12 11l-9 6h18z")),
    "img_cricket_1.svg": svg(stroke("M5 19l9-9 2 2-9 9-2-2zM14 10l4-4", INK, 1.6) + circle(18, 17, 2.2, INK)),
    "img_edit_1.svg": svg(stroke("M4 20h4l10-10-4-4L4 16zM13 7l4 4")),
    "img_golf_stick_1.svg": svg(stroke("M9 3l3 15h5", INK, 1.8) + circle(7, 19, 2, INK)),
    "google_pay_icon.svg": svg('<rect x="3" y="6" width="18" height="12" rx="3" fill="#1E74C4"/>'
                               + stroke("M14 10.5h-3.2v3h3.2a2.5 2.5 0 1 1-.8-4.2", "#FFFFFF", 1.6)),
    "img_group_1171274870.svg": illustration(GREEN, stroke("M40 50a20 20 0 0 1 40 0v18l6 8H34l6-8z", "ACCENT", 5)
                                             + circle(60, 84, 5, "ACCENT")),
    "img_group_1171274871.svg": illustration(GREEN, stroke("M36 40h48v44H36zM36 52h48M48 34v12M72 34v12",
                                                          "ACCENT", 5)),
    "img_group_1171274939.svg": illustration(GREEN, stroke("M34 46h52v10a6 6 0 0 0 0 12v10H34V68a6 6 0 0 0 "
                                                          "0-12z", "ACCENT", 5)),
    "img_group_1171275017.svg": illustration(GREEN, circle(60, 60, 26, "ACCENT")
                                             + stroke("M48 60l8 8 16-16", "#FFFFFF", 6)),
    "img_group_2.svg": svg(circle(60, 60, 54, GREEN)
                           + circle(60, 60, 30, "#FFFFFF", 5)
                           + fill("M60 44l9 6.5-3.4 10.5H54.4L51 50.5z", "#FFFFFF")
                           + stroke("M60 44V30M69 50.5l13-4.5M65.6 61l8.5 11M54.4 61l-8.5 11M51 50.5l-13-4.5",
                                    "#FFFFFF", 4), 120),
    "img_group_9.svg": illustration(GREEN, stroke("M30 80l20-24 14 14 10-12 16 22z", "ACCENT", 5)
                                    + circle(76, 42, 7, "ACCENT")),
    "img_gun_1.svg": svg(circle(12, 12, 8.5, INK, 1.6) + circle(12, 12, 4.5, INK, 1.6) + circle(12, 12, 1.4, INK)
                         + stroke("M12 1.5v4M12 18.5v4M1.5 12h4M18.5 12h4", INK, 1.6)),
    "img_ic_add.svg": svg(stroke("M12 5v14M5 12h14")),
    "img_ic_booking.svg": svg(stroke("M4 6h16v14H4zM4 10h16M8 3v5M16 3v5M8 14h3")),
    "img_ic_camera.svg": svg(stroke("M4 8h3l2-3h6l2 3h3v11H4z") + circle(12, 13, 3.5, BLACK, 2)),
    "img_ic_cancel.svg": svg(stroke("M6 6l12 12M18 6L6 18")),
    "img_ic_changing_room.svg": svg(stroke("M12 6a2 2 0 1 1 2 2c-1 0-2 .8-2 2v1M12 11l-9 6h18z")),
    "img_ic_down.svg": svg(stroke("M15 5l-7 7 7 7")),
    "img_ic_eye.svg": svg(stroke("M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z") + circle(12, 12, 3, BLACK, 2)),
    "eye_close_icon.svg": svg(stroke("M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12zM4 4l16 16")),
    "img_ic_group.svg": svg(circle(9, 8, 3, BLACK, 2) + circle(17, 9, 2.4, BLACK, 2)
                            + stroke("M3 19c0-3.3 2.7-5.5 6-5.5s6 2.2 6 5.5M15 13.8c3 0 5.5 1.9 5.5 4.7")),
    "img_ic_image.svg": svg(stroke("M4 4h16v16H4zM4 16l5-5 4 4 3-3 4 4") + circle(15.5, 8.5, 1.6)),
    "img_ic_location.svg": pin(BLACK),
    "img_ic_location_deep_orange_300.svg": pin("#FF8A65"),
    "img_ic_location_gray_600_01.svg": pin(GREY),
    "img_ic_next.svg": svg(stroke("M9 5l7 7-7 7")),
    "img_ic_room.svg": svg(stroke("M5 21V4h10v17M15 7h4v14M3 21h18") + circle(12, 13, 1)),
    "img_ic_search.svg": svg(circle(11, 11, 6.5, GREY, 2) + stroke("M16 16l4.5 4.5", GREY)),
    "img_ic_star.svg": star(BLACK),
    "img_ic_star_amber_500.svg": star("#FFC107"),
    "img_ic_star_gray_300.svg": star("#E0E0E0"),
    "img_ic_tickets.svg": svg(stroke("M3 7h18v3a2 2 0 0 0 0 4v3H3v-3a2 2 0 0 0 0-4zM14 7v10", BLACK, 1.8)),
    "img_in_progress_square.svg": svg('<rect x="3" y="3" width="18" height="18" rx="4" fill="none" '
                                      'stroke="#0E795D" stroke-width="2"/>'
                                      + stroke("M12 7v5l3 2", GREEN)),
    "img_kabaddi_court_1.svg": svg(stroke("M3 5h18v14H3zM12 5v14M7 5v14M17 5v14", INK, 1.5)),
    "parking_icon.svg": svg('<rect x="3" y="3" width="18" height="18" rx="4" fill="none" stroke="#000000" '
                            'stroke-width="2"/>' + stroke("M9.5 17V7h3.5a3 3 0 0 1 0 6H9.5")),
    "paypal_icon.svg": svg('<rect x="3" y="6" width="18" height="12" rx="3" fill="#263B80"/>'
                           + stroke("M10 16V8.5h3a2 2 0 0 1 0 4h-3", "#FFFFFF", 1.6)),
    "radio_button_selected.svg": svg(circle(12, 12, 9, GREEN, 2) + circle(12, 12, 5, GREEN)),
    "radio_button_unselected.svg": svg(circle(12, 12, 9, GREY, 2)),
    "img_shuttlecock_1.svg": shuttlecock(GREEN),
    "img_shuttlecock_1_onerrorcontainer.svg": shuttlecock(INK),
    "img_soccer_1.svg": soccer(INK),
    "img_soccer_1_1.svg": soccer(GREEN),
    "img_target_1.svg": svg(circle(12, 12, 9, INK, 1.6) + circle(12, 12, 5.5, INK, 1.6) + circle(12, 12, 2, INK)),
    "img_tennis_ball_1.svg": tennis(GREEN),
    "img_tennis_ball_1_onerrorcontainer.svg": tennis(INK),
    "img_vector.svg": vector(BLACK),
    "img_vector_primary.svg": vector(GREEN),
    "img_vector_primarycontainer.svg": vector("#FFFFFF"),
    "img_volley_ball_1.svg": svg(circle(12, 12, 9, INK, 1.6)
                                 + stroke("M12 3c0 4 2 7 6 9M12 12c-3.5 2-5 5-4.6 8.3M12 12c4 .2 6.7-1.5 8.6-4.5",
                                          INK, 1.5)),
    "room_icon.svg": svg(stroke("M4 20V9l8-5 8 5v11zM9 20v-6h6v6")),
}

SUPPORT_ICON = svg(stroke("M5 13v-1a7 7 0 0 1 14 0v1", "#FFFFFF")
                   + fill("M4 13h3v6H5a1 1 0 0 1-1-1zM17 13h3v5a1 1 0 0 1-1 1h-2z", "#FFFFFF")
                   + stroke("M19 18.5c0 1.5-1.5 2.5-4 2.5h-2", "#FFFFFF", 1.6))


# ---------------------------------------------------------------------------- raster pictures

def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rgb(hex_colour):
    hex_colour = hex_colour.lstrip("#")
    return tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def pitch_photo(width, height, sky, grass, seed):
    """A stadium at dusk: sky, stands, floodlights and a striped pitch with its lines."""
    sky_top, sky_low = rgb(sky[0]), rgb(sky[1])
    grass_a, grass_b = rgb(grass[0]), rgb(grass[1])
    stands = rgb("#3A3F47")
    horizon = int(height * 0.42)
    light_x = [int(width * f) for f in (0.12 + 0.05 * (seed % 3), 0.88 - 0.04 * (seed % 2))]

    def pixel(x, y):
        if y < horizon - height * 0.1:
            colour = mix(sky_top, sky_low, y / max(1, horizon))
            for lx in light_x:
                d = math.hypot(x - lx, y - horizon * 0.25)
                if d < height * 0.05:
                    colour = mix(colour, (255, 250, 225), 1 - d / (height * 0.05))
            return colour
        if y < horizon:
            return mix(stands, (90, 96, 106), ((x // 6 + y // 4) % 2) * 0.4)
        depth = (y - horizon) / max(1, height - horizon)
        stripe = int((x + (y - horizon) * 0.6) / max(8, width / 9)) % 2
        colour = grass_a if stripe else grass_b
        colour = mix(colour, (20, 40, 25), 0.35 * (1 - depth))
        centre = width / 2
        on_line = (abs(y - horizon - 2) < 2 or abs(x - centre) < 1.5
                   or abs(math.hypot((x - centre) / 1.8, y - (horizon + height) / 2) - height * 0.16) < 1.5)
        return (236, 240, 236) if on_line else colour
    return width, height, pixel


def portrait(size, background, shirt, skin):
    """A round-friendly avatar: head and shoulders on a plain background."""
    bg, shirt_c, skin_c, hair = rgb(background), rgb(shirt), rgb(skin), rgb("#3B2A20")

    def pixel(x, y):
        u, v = x / size, y / size
        if math.hypot(u - 0.5, v - 0.98) < 0.42 and v > 0.62:
            return shirt_c
        head = math.hypot((u - 0.5) / 0.85, v - 0.42)
        if head < 0.2:
            return hair if v < 0.33 and head > 0.1 else skin_c
        return mix(bg, (255, 255, 255), v * 0.25)
    return size, size, pixel


def kids_scene(width, height, palette):
    """Children's sports day: a sunny sky, balloons and a running track."""
    sky, track, lane = rgb(palette[0]), rgb(palette[1]), (250, 250, 250)
    balloons = [(0.2, 0.25, "#CD3232"), (0.45, 0.18, "#F4B400"), (0.7, 0.28, "#1E74C4"), (0.85, 0.15, "#6A823A")]

    def pixel(x, y):
        u, v = x / width, y / height
        for bx, by, colour in balloons:
            if math.hypot((u - bx) * width / height, v - by) < 0.08:
                return rgb(colour)
        if v < 0.6:
            return mix(sky, (255, 255, 255), v)
        if int((v - 0.6) * 40) % 4 == 0:
            return lane
        return track
    return width, height, pixel


def interior(width, height, wall, accent):
    """A changing-room interior: panelled wall, a bench and lockers."""
    wall_c, accent_c, floor = rgb(wall), rgb(accent), rgb("#C9B79C")

    def pixel(x, y):
        u, v = x / width, y / height
        if v > 0.78:
            return mix(floor, (150, 130, 100), ((x // 24) % 2) * 0.25)
        if 0.6 < v < 0.66 and 0.1 < u < 0.9:
            return accent_c
        if v < 0.55 and int(u * 8) % 2 == 0 and u > 0.05:
            return mix(accent_c, (255, 255, 255), 0.45 + 0.1 * ((y // 30) % 2))
        return wall_c
    return width, height, pixel


def not_found(size):
    bg, frame = rgb("#ECECEC"), rgb("#9E9E9E")

    def pixel(x, y):
        u, v = x / size, y / size
        if 0.25 < u < 0.75 and 0.3 < v < 0.7:
            edge = min(u - 0.25, 0.75 - u, v - 0.3, 0.7 - v)
            if edge < 0.025:
                return frame
            if v > 0.58 - 0.25 * abs(u - 0.45) and v > 0.45:
                return frame
            if math.hypot(u - 0.62, v - 0.4) < 0.04:
                return frame
            return bg
        return bg
    return size, size, pixel


PNGS = {
    "img_chic_modern_lux.png": interior(400, 300, "#EEE6DA", "#0E795D"),
    "img_ellipse_152_1.png": portrait(120, "#E7F1FA", "#1E74C4", "#E9BFA0"),
    "img_ellipse_152_2.png": portrait(120, "#FFF5E7", "#CD3232", "#C68E6A"),
    "img_ellipse_152_3.png": portrait(120, "#E9F6E0", "#0E795D", "#F1C9A8"),
    "img_ellipse_152_4.png": portrait(120, "#F3E1DC", "#6A823A", "#B57C5A"),
    "img_ellipse_152_40x40.png": portrait(80, "#DFDDF5", "#263B80", "#E9BFA0"),
    "img_ellipse_152_5.png": portrait(120, "#DDEFFE", "#F4B400", "#D9A07C"),
    "img_ellipse_225.png": portrait(120, "#ECF6F5", "#0E795D", "#E0B090"),
    "img_ellipse_920.png": portrait(120, "#FAEEE3", "#4E4E4E", "#F0C8A4"),
    "img_ellipse_921.png": portrait(120, "#E7FAFF", "#1E74C4", "#C68E6A"),
    "img_ellipse_921_1.png": portrait(120, "#F8E8E5", "#CD3232", "#E9BFA0"),
    "img_ellipse_921_2.png": portrait(120, "#E9F2FF", "#6A823A", "#B57C5A"),
    "img_ellipse_921_48x48.png": portrait(96, "#FFF6E8", "#263B80", "#F1C9A8"),
    "img_funny_starts_ki.png": kids_scene(400, 240, ("#9ED3F5", "#D9643A")),
    "img_funny_starts_ki_1.png": kids_scene(400, 240, ("#B5E0C9", "#C7553A")),
    "img_funny_starts_ki_150x298.png": kids_scene(298, 150, ("#A8C8F0", "#D9643A")),
    "img_funny_starts_ki_2.png": kids_scene(400, 240, ("#F5D39E", "#B24A30")),
    "img_funny_starts_ki_3.png": kids_scene(400, 240, ("#C5B5F0", "#D9643A")),
    "img_funny_starts_ki_4.png": kids_scene(400, 240, ("#9EE8F5", "#C04F36")),
    "img_funny_starts_ki_5.png": kids_scene(400, 240, ("#F5B8C9", "#D9643A")),
    "img_iamge.png": pitch_photo(400, 300, ("#203A5E", "#E89B5C"), ("#2E8B4A", "#277A40"), 1),
    "img_rectangle_3463279_1.png": pitch_photo(400, 260, ("#1B2D4F", "#C96F4A"), ("#2F8F4E", "#287C43"), 2),
    "img_rectangle_3463279_126x260.png": pitch_photo(260, 126, ("#24406B", "#F0B070"), ("#34954F", "#2B8044"), 3),
    "img_rectangle_3463279_181x388.png": pitch_photo(388, 181, ("#142540", "#D98550"), ("#2D8A4B", "#267741"), 4),
    "img_rectangle_3463279_2.png": pitch_photo(400, 260, ("#2B4A78", "#EFC27A"), ("#399A55", "#30874A"), 5),
    "img_rectangle_3463281.png": pitch_photo(300, 300, ("#1E3556", "#D47A4E"), ("#2E8B4A", "#277A40"), 6),
    "img_rectangle_3463281_1.png": pitch_photo(300, 300, ("#2A4570", "#E6A464"), ("#34954F", "#2B8044"), 7),
    "img_rectangle_3463281_107x110.png": pitch_photo(110, 107, ("#1B2D4F", "#C96F4A"), ("#2F8F4E", "#287C43"), 8),
    "img_rectangle_3463281_2.png": pitch_photo(300, 300, ("#203A5E", "#F0B070"), ("#2D8A4B", "#267741"), 9),
    "img_rectangle_3463281_90x90.png": pitch_photo(90, 90, ("#24406B", "#E89B5C"), ("#399A55", "#30874A"), 10),
    "img_rectangle_395.png": pitch_photo(360, 240, ("#1E3556", "#E6A464"), ("#2E8B4A", "#277A40"), 11),
    "img_rectangle_395_1.png": pitch_photo(360, 240, ("#142540", "#D47A4E"), ("#34954F", "#2B8044"), 12),
    "img_rectangle_395_2.png": pitch_photo(360, 240, ("#2B4A78", "#C96F4A"), ("#2F8F4E", "#287C43"), 13),
    "img_rectangle_395_3.png": pitch_photo(360, 240, ("#203A5E", "#EFC27A"), ("#2D8A4B", "#267741"), 14),
    "img_rectangle_395_5.png": pitch_photo(360, 240, ("#24406B", "#D98550"), ("#399A55", "#30874A"), 15),
    "img_rectangle_395_6.png": pitch_photo(360, 240, ("#1B2D4F", "#F0B070"), ("#2E8B4A", "#277A40"), 16),
    "img_rectangle_395_7.png": pitch_photo(360, 240, ("#2A4570", "#C96F4A"), ("#34954F", "#2B8044"), 17),
    "img_rectangle_395_8.png": pitch_photo(360, 240, ("#1E3556", "#EFC27A"), ("#2F8F4E", "#287C43"), 18),
    "img_rectangle_395_90x90.png": pitch_photo(90, 90, ("#142540", "#E89B5C"), ("#2D8A4B", "#267741"), 19),
    "img_rectangle_40185.png": interior(360, 240, "#E7F1FA", "#1E74C4"),
    "img_rectangle_40189.png": interior(360, 240, "#FFF5E7", "#CD3232"),
    "img_rectangle_40190.png": interior(360, 240, "#E9F6E0", "#6A823A"),
    "img_rectangle_40191.png": interior(360, 240, "#F3E1DC", "#4E4E4E"),
    "img_rectangle_40192.png": interior(360, 240, "#ECF6F5", "#0E795D"),
}

FALLBACK = "image_not_found.png"


def main():
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(ICONS, exist_ok=True)
    assert len(SVGS) == 62, len(SVGS)
    assert len(PNGS) == 44, len(PNGS)
    for name, text in SVGS.items():
        with open(os.path.join(IMAGES, name), "w", encoding="utf-8") as out:
            out.write(text)
    with open(os.path.join(ICONS, "support_agent.svg"), "w", encoding="utf-8") as out:
        out.write(SUPPORT_ICON)
    for name, (width, height, pixel) in list(PNGS.items()) + [(FALLBACK, not_found(200))]:
        with open(os.path.join(IMAGES, name), "wb") as out:
            out.write(png(width, height, pixel))
    files = sorted(["images/" + n for n in list(SVGS) + list(PNGS) + [FALLBACK]] + ["icons/support_agent.svg"])
    with open(os.path.join(HERE, "assets.qrc"), "w", encoding="utf-8") as out:
        out.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/assets">\n')
        for path in files:
            out.write(f"    <file>{path}</file>\n")
        out.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
