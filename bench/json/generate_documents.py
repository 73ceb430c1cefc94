#!/usr/bin/env python3
"""Writes the three benchmark documents into a directory, byte for byte the same on every run.

  feed.json       a social-media feed: long strings with escapes and non-ASCII text, deep objects
  catalogue.json  a catalogue: many small objects, integers, a large id -> object table
  geometry.json   a geometry file: many floating-point coordinates
  large.json      about 18 MB of records: escapes, surrogate pairs, raw non-ASCII text, 64-bit
                  integers and numbers with exponents

Usage: generate_documents.py OUTPUT_DIR
"""
import json
import os
import sys


class Random:
    """A small xorshift generator, so the documents do not depend on the Python version."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFFFFFFFFFF
        x ^= x >> 7
        x ^= (x << 17) & 0xFFFFFFFFFFFFFFFF
        self.state = x
        return x

    def below(self, n):
        return self.next() % n

    def uniform(self, low, high):
        return low + (high - low) * (self.next() / 2**64)

    def choice(self, items):
        return items[self.below(len(items))]


WORDS = ("mine flag board level clock open chord revive win lose tap hold grid cell safe number "
         "quick steady lucky careful corner edge expert custom zoom pinch sound guide tips").split()
NON_ASCII = ["扫雷", "高手", "✔", "😀", "é", "ü", "ñ", "—", "„", "→"]


def sentence(rng, words):
    parts = []
    for _ in range(words):
        parts.append(rng.choice(NON_ASCII) if rng.below(9) == 0 else rng.choice(WORDS))
    text = " ".join(parts)
    if rng.below(4) == 0:
        text += ' "quoted"\nsecond line\t/path/to'
    return text


def user(rng, i):
    return {
        "id": 100000000 + rng.below(900000000),
        "id_str": str(rng.below(10**12)),
        "name": sentence(rng, 2),
        "screen_name": rng.choice(WORDS) + str(i),
        "location": rng.choice(["", "東京", "Berlin", "São Paulo", "New York, NY"]),
        "description": sentence(rng, 12 + rng.below(20)),
        "url": None if rng.below(2) else "https://example.com/" + rng.choice(WORDS),
        "entities": {"description": {"urls": []}, "url": {"urls": [{"url": "https://example.com", "indices": [0, 19]}]}},
        "protected": False,
        "followers_count": rng.below(100000),
        "friends_count": rng.below(5000),
        "listed_count": rng.below(300),
        "created_at": "Sun Aug 31 00:29:15 +0000 2014",
        "favourites_count": rng.below(20000),
        "utc_offset": None if rng.below(3) == 0 else 32400,
        "time_zone": rng.choice(["Tokyo", "Irkutsk", None]),
        "geo_enabled": rng.below(2) == 0,
        "verified": False,
        "statuses_count": rng.below(100000),
        "lang": rng.choice(["ja", "en", "de", "es"]),
        "profile_background_color": "C0DEED",
        "profile_image_url_https": "https://pbs.example.com/profile_images/%d/avatar_normal.jpeg" % rng.below(10**9),
        "profile_use_background_image": True,
        "default_profile": rng.below(2) == 0,
        "following": False,
        "notifications": False,
    }


def status(rng, i, depth):
    s = {
        "metadata": {"result_type": "recent", "iso_language_code": rng.choice(["ja", "en"])},
        "created_at": "Sun Aug 31 00:29:%02d +0000 2014" % rng.below(60),
        "id": 505874924095815681 + i * 7919,
        "id_str": str(505874924095815681 + i * 7919),
        "text": sentence(rng, 10 + rng.below(25)),
        "source": '<a href="https://example.com/app" rel="nofollow">client</a>',
        "truncated": False,
        "in_reply_to_status_id": None,
        "user": user(rng, i),
        "geo": None,
        "coordinates": None,
        "retweet_count": rng.below(1000),
        "favorite_count": rng.below(1000),
        "entities": {
            "hashtags": [{"text": rng.choice(WORDS), "indices": [rng.below(50), rng.below(50) + 50]}
                         for _ in range(rng.below(4))],
            "symbols": [],
            "urls": [],
            "user_mentions": [{"screen_name": rng.choice(WORDS), "name": sentence(rng, 2), "id": rng.below(10**9),
                               "indices": [3, 13]} for _ in range(rng.below(3))],
        },
        "favorited": False,
        "retweeted": False,
        "lang": "ja",
    }
    if depth > 0 and rng.below(3) == 0:
        s["retweeted_status"] = status(rng, i + 1000003, depth - 1)
    return s


def feed(rng, target):
    statuses = []
    doc = {"statuses": statuses, "search_metadata": {"completed_in": 0.087, "max_id": 505874924095815681,
                                                     "query": "%E4%B8%80", "count": 100}}
    size = 0
    while size < target:
        statuses.append(status(rng, len(statuses), 3))
        size += len(json.dumps(statuses[-1], ensure_ascii=False).encode("utf-8"))
    return doc


def catalogue(rng, target):
    events = {}
    performances = []
    doc = {"areaNames": {str(205705993 + i): "area %d" % i for i in range(40)},
           "audienceSubCategoryNames": {"337100890": "Abonné"},
           "events": events, "performances": performances,
           "seatCategoryNames": {str(338937235 + i): "Category %d" % i for i in range(60)},
           "topicNames": {str(324846099 + i): rng.choice(WORDS) for i in range(30)}}
    size = 0
    while size < target:
        eid = 138586341 + len(events) * 17
        events[str(eid)] = {"description": None, "id": eid, "logo": None, "name": sentence(rng, 3),
                            "subTopicIds": [337184269, 337184283], "subjectCode": None, "subtitle": None,
                            "topicIds": [324846099 + rng.below(30), 107888604]}
        for _ in range(3):
            performances.append({
                "eventId": eid, "id": 339887544 + len(performances), "logo": None, "name": None,
                "prices": [{"amount": 10000 * (1 + rng.below(30)), "audienceSubCategoryId": 337100890,
                            "seatCategoryId": 338937235 + rng.below(60)} for _ in range(2 + rng.below(4))],
                "seatCategories": [{"areas": [{"areaId": 205705993 + rng.below(40), "blockIds": []}
                                              for _ in range(1 + rng.below(3))],
                                    "seatCategoryId": 338937235 + rng.below(60)} for _ in range(1 + rng.below(3))],
                "seatMapImage": None, "start": 1372615200000 + rng.below(10**9), "venueCode": "PLEYEL_PLEYEL"})
            size += len(json.dumps(performances[-1]))
        size += len(json.dumps(events[str(eid)]))
    return doc


def geometry(rng, target):
    features = []
    doc = {"type": "FeatureCollection", "features": features}
    size = 0
    while size < target:
        ring = []
        x, y = rng.uniform(-140, -50), rng.uniform(40, 80)
        for _ in range(2000):
            x += rng.uniform(-0.01, 0.01)
            y += rng.uniform(-0.01, 0.01)
            ring.append([round(x, 15), round(y, 15)])
        features.append({"type": "Feature", "properties": {"name": "region %d" % len(features)},
                         "geometry": {"type": "Polygon", "coordinates": [ring]}})
        size += 2000 * 40
    return doc


def record(rng, i):
    """One record of the large document as JSON text: most of it raw UTF-8, one field escaped."""
    raw = {
        "id": 9007199254740993 + i * 104729,
        "serial": 9223372036854775807 - rng.below(10**15),
        "offset": -(4611686018427387904 + rng.below(10**12)),
        "count": rng.below(100000),
        "mass": float("%.6e" % rng.uniform(1e20, 9e25)),
        "charge": float("%.3e" % rng.uniform(1e-300, 9e-299)),
        "ratio": round(rng.uniform(-1, 1), 12),
        "title": sentence(rng, 4 + rng.below(6)),
        "place": rng.choice(["東京都", "Zürich", "Kraków", "Ελλάδα", "São Paulo", "서울", "Reykjavík"]),
        "tags": [rng.choice(WORDS) for _ in range(rng.below(5))],
        "active": rng.below(2) == 0,
        "parent": None if rng.below(3) else 100000 + rng.below(10**6),
        "position": {"x": round(rng.uniform(-180, 180), 9), "y": round(rng.uniform(-90, 90), 9),
                     "z": float("%.4e" % rng.uniform(-1e6, 1e6))},
    }
    text = json.dumps(raw, ensure_ascii=False)
    # The same kind of text written with every non-ASCII character escaped: \uXXXX and surrogate pairs.
    escaped = json.dumps(sentence(rng, 6) + " " + rng.choice(NON_ASCII) + "😀🎲", ensure_ascii=True)
    return text[:-1] + ', "note": ' + escaped + "}"


def large(rng, target):
    parts = []
    size = 0
    while size < target:
        parts.append(record(rng, len(parts)))
        size += len(parts[-1].encode("utf-8")) + 1
    return '{"format": 2, "records": [' + ",".join(parts) + "]}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    documents = {
        "feed.json": (feed(Random(1), 1_500_000), False),
        "catalogue.json": (catalogue(Random(2), 1_700_000), True),
        "geometry.json": (geometry(Random(3), 2_000_000), True),
    }
    for name, (doc, ascii_only) in documents.items():
        text = json.dumps(doc, ensure_ascii=ascii_only, separators=(",", ":") if name == "geometry.json" else None,
                          indent=None)
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    with open(os.path.join(out, "large.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(large(Random(4), 18_000_000))


if __name__ == "__main__":
    main()
