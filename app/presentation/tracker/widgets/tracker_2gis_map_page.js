// The map page of the tracker screens. The application configures it through `cfg` (set by
// the page text before this script), updates it through window.velmorandaUpdate and hears
// back through the web channel object "VelmorandaMap". Two engines are supported: the
// vector web map (mapgl) and, for satellite imagery, Leaflet with its rotation plug-in.
(function () {
  'use strict';

  var SATELLITE = !!cfg.satellite;
  var GREEN = '#00a65a';
  var DEFAULT_TRACK_COLOR = '#16794b';
  var LETTERS = ['A', 'B', 'C', 'D'];
  var M_PER_DEG_LAT = 110540;
  var M_PER_DEG_LON = 111320;

  // --- channel to the application -------------------------------------------------------

  var bridge = null;
  var outbox = [];

  function send(text) {
    text = String(text);
    if (bridge) {
      bridge.postMessage(text);
    } else {
      outbox.push(text);
    }
  }

  function connectBridge() {
    if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined' || !qt.webChannelTransport) {
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.VelmorandaMap || null;
      if (!bridge) {
        return;
      }
      var pending = outbox;
      outbox = [];
      pending.forEach(function (text) { bridge.postMessage(text); });
    });
  }

  // --- small helpers --------------------------------------------------------------------

  function isNum(v) {
    return typeof v === 'number' && isFinite(v);
  }

  // [longitude, latitude] with both finite and in range.
  function validPair(v) {
    return Array.isArray(v) && v.length >= 2 && isNum(v[0]) && isNum(v[1]) &&
      Math.abs(v[0]) <= 180 && Math.abs(v[1]) <= 90;
  }

  function pointPair(point) {
    if (!point || typeof point !== 'object') {
      return null;
    }
    var pair = [point.lon, point.lat];
    return validPair(pair) ? pair : null;
  }

  function validPairs(list) {
    var out = [];
    if (Array.isArray(list)) {
      list.forEach(function (v) {
        if (validPair(v)) {
          out.push([v[0], v[1]]);
        }
      });
    }
    return out;
  }

  function safeColor(value) {
    return (typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value)) ? value : DEFAULT_TRACK_COLOR;
  }

  function initials(name) {
    var text = String(name || '').trim();
    if (!text) {
      text = 'Игрок';
    }
    var words = text.split(/\s+/).filter(function (w) { return w.length > 0; }).slice(0, 2);
    var result = words.map(function (w) { return w.charAt(0); }).join('').toUpperCase();
    return result || '•';
  }

  function clamp(v, lo, hi) {
    return Math.max(lo, Math.min(hi, v));
  }

  function metres(a, b) {
    var lat = (a[1] + b[1]) / 2 * Math.PI / 180;
    var dx = (b[0] - a[0]) * M_PER_DEG_LON * Math.cos(lat);
    var dy = (b[1] - a[1]) * M_PER_DEG_LAT;
    return Math.sqrt(dx * dx + dy * dy);
  }

  // --- engine adapter -------------------------------------------------------------------

  var map = null;

  function toLatLng(pair) {
    return [pair[1], pair[0]];
  }

  function project(pair) {
    if (SATELLITE) {
      var p = map.latLngToContainerPoint(toLatLng(pair));
      return [p.x, p.y];
    }
    var q = map.project(pair);
    return [q[0], q[1]];
  }

  function unproject(xy) {
    if (SATELLITE) {
      var ll = map.containerPointToLatLng(xy);
      return [ll.lng, ll.lat];
    }
    var c = map.unproject(xy);
    return [c[0], c[1]];
  }

  function setRotation(deg) {
    if (SATELLITE) {
      if (typeof map.setBearing === 'function') {
        map.setBearing(deg);
      }
    } else {
      map.setRotation(deg, { duration: 0 });
    }
  }

  function setMapOption(name, value) {
    try {
      if (typeof map.setOption === 'function') {
        map.setOption(name, value);
      }
    } catch (e) {
      // an option this version of the map does not know
    }
  }

  function addLine(coords, color, width, opacity, dashed) {
    if (SATELLITE) {
      return L.polyline(coords.map(toLatLng), {
        color: color, weight: width, opacity: opacity, dashArray: dashed ? '6 6' : null, interactive: false
      }).addTo(map);
    }
    var options = { coordinates: coords, width: width, color: color };
    if (dashed) {
      options.dashLength = 6;
      options.gapLength = 6;
    }
    return new mapgl.Polyline(map, options);
  }

  function addPolygon(coords, strokeWidth, dashed, fillAlpha) {
    if (SATELLITE) {
      return L.polygon(coords.map(toLatLng), {
        color: GREEN, weight: strokeWidth, dashArray: dashed ? '6 6' : null, fillColor: GREEN,
        fillOpacity: fillAlpha, interactive: false
      }).addTo(map);
    }
    var ring = coords.slice();
    ring.push(coords[0]);
    var hex = Math.round(fillAlpha * 255).toString(16);
    var fill = GREEN + (hex.length < 2 ? '0' + hex : hex);
    if (dashed) {
      var polygon = new mapgl.Polygon(map, { coordinates: [ring], color: fill, strokeWidth: 0 });
      var outline = addLine(ring, GREEN, strokeWidth, 1, true);
      return { destroy: function () { polygon.destroy(); outline.destroy(); } };
    }
    return new mapgl.Polygon(map, { coordinates: [ring], color: fill, strokeWidth: strokeWidth, strokeColor: GREEN });
  }

  function removeObject(object) {
    if (!object) {
      return;
    }
    try {
      if (SATELLITE) {
        object.remove();
      } else {
        object.destroy();
      }
    } catch (e) {
      // already gone with the map
    }
  }

  // An element-based marker: `element` is positioned with its centre on the coordinate.
  function addElementMarker(pair, element, zIndex, draggable) {
    var anchor = document.createElement('div');
    anchor.className = 'vm-anchor';
    anchor.appendChild(element);
    if (SATELLITE) {
      var icon = L.divIcon({ html: anchor, className: 'vm-icon', iconSize: [0, 0], iconAnchor: [0, 0] });
      return L.marker(toLatLng(pair), { icon: icon, draggable: !!draggable, zIndexOffset: zIndex, keyboard: false })
        .addTo(map);
    }
    return new mapgl.HtmlMarker(map, { coordinates: pair, html: anchor, zIndex: zIndex, anchor: [0, 0] });
  }

  function moveElementMarker(marker, pair) {
    if (SATELLITE) {
      marker.setLatLng(toLatLng(pair));
    } else {
      marker.setCoordinates(pair);
    }
  }

  function setMarkerZ(marker, zIndex) {
    if (SATELLITE) {
      marker.setZIndexOffset(zIndex);
    } else if (typeof marker.setZIndex === 'function') {
      marker.setZIndex(zIndex);
    }
  }

  function containerOf() {
    return document.getElementById('map');
  }

  // --- state ----------------------------------------------------------------------------

  var lastPayload = null;
  var datasetKey = null;
  var firstFitArmed = false;
  var trackLines = [];
  var markers = {};
  var corners = [];
  var pins = [];
  var calibrationShape = null;
  var drawnCalibrationKey = null;
  var fieldOutline = null;
  var drawnFieldKey = null;
  var baseRotation = null;
  var measuring = false;
  var measureToken = 0;
  var dragging = null;
  var suppressMapClickUntil = 0;

  function payloadOffset() {
    return (lastPayload && isNum(lastPayload.rotation_deg)) ? lastPayload.rotation_deg : 0;
  }

  function resetRotation() {
    baseRotation = null;
    measuring = false;
    measureToken += 1;
  }

  // --- player markers -------------------------------------------------------------------

  function buildPlayerElement() {
    var root = document.createElement('div');
    root.className = 'vm-player';
    var dot = document.createElement('div');
    dot.className = 'vm-dot';
    var text = document.createElement('span');
    dot.appendChild(text);
    root.appendChild(dot);
    var label = document.createElement('div');
    label.className = 'vm-label';
    root.appendChild(label);
    return { root: root, dot: dot, text: text, label: label, img: null, avatar: '' };
  }

  function updatePlayerElement(view, track, current, showLabels) {
    var selected = !!track.selected;
    view.root.className = selected ? 'vm-player vm-selected' : 'vm-player';
    view.dot.style.background = safeColor(track.color);
    view.text.textContent = initials(track.name);
    var avatar = (typeof track.avatar === 'string' && /^https?:\/\//i.test(track.avatar.trim())) ? track.avatar.trim() : '';
    if (avatar !== view.avatar) {
      if (view.img) {
        view.dot.removeChild(view.img);
        view.img = null;
      }
      if (avatar) {
        var img = document.createElement('img');
        img.alt = '';
        img.addEventListener('error', function () { img.style.display = 'none'; });
        img.src = avatar;
        view.dot.appendChild(img);
        view.img = img;
      }
      view.avatar = avatar;
    }
    if (showLabels) {
      var name = String(track.name || '').trim() || 'Игрок';
      var speed = isNum(current.speed_kmh) ? current.speed_kmh : 0;
      view.label.textContent = name + ' · ' + speed.toFixed(1) + ' км/ч';
      view.label.style.display = '';
    } else {
      view.label.textContent = '';
      view.label.style.display = 'none';
    }
  }

  function removeMarker(id) {
    var m = markers[id];
    if (!m) {
      return;
    }
    m.removed = true;
    m.token += 1;
    if (m.raf && window.cancelAnimationFrame) {
      window.cancelAnimationFrame(m.raf);
    }
    removeObject(m.marker);
    delete markers[id];
  }

  function motionDuration(value) {
    var d = isNum(value) && value > 0 ? value : 780;
    return clamp(d, 80, 1200);
  }

  function moveMarker(m, target, smooth, duration) {
    if (m.target && Math.abs(m.target[0] - target[0]) < 1e-10 && Math.abs(m.target[1] - target[1]) < 1e-10) {
      return;
    }
    m.target = target;
    if (m.raf && window.cancelAnimationFrame) {
      window.cancelAnimationFrame(m.raf);
    }
    m.raf = 0;
    m.token += 1;
    if (!smooth || !window.requestAnimationFrame) {
      m.current = target;
      moveElementMarker(m.marker, target);
      return;
    }
    var token = m.token;
    var from = m.current;
    var length = motionDuration(duration);
    var startedAt = null;
    function frame(timestamp) {
      if (m.removed || m.token !== token) {
        return;
      }
      if (startedAt === null) {
        startedAt = timestamp;
      }
      var t = clamp((timestamp - startedAt) / length, 0, 1);
      var e = t * t * (3 - 2 * t);
      var position = [from[0] + (target[0] - from[0]) * e, from[1] + (target[1] - from[1]) * e];
      m.current = position;
      moveElementMarker(m.marker, position);
      if (t < 1) {
        m.raf = window.requestAnimationFrame(frame);
      } else {
        m.raf = 0;
      }
    }
    m.raf = window.requestAnimationFrame(frame);
  }

  // --- calibration ----------------------------------------------------------------------

  function editingIndex() {
    var index = lastPayload ? lastPayload.calibration_editing_index : null;
    return (Number.isInteger(index) && index >= 0 && index < corners.length) ? index : -1;
  }

  function calibrationEnabled() {
    return !!(lastPayload && lastPayload.calibration_enabled);
  }

  function reportCorners() {
    send('calibration:' + JSON.stringify(corners));
  }

  function drawCalibrationShape() {
    removeObject(calibrationShape);
    calibrationShape = null;
    if (corners.length === 2) {
      calibrationShape = addLine(corners, GREEN, 3, 1, false);
    } else if (corners.length >= 3) {
      calibrationShape = addPolygon(corners, 3, false, 0.14);
    }
  }

  function clearPins() {
    pins.forEach(function (pin) { removeObject(pin.marker); });
    pins = [];
  }

  function pointerToPair(event) {
    var rect = containerOf().getBoundingClientRect();
    return unproject([event.clientX - rect.left, event.clientY - rect.top]);
  }

  // Redrawn after the engine has finished with the moved pin's own events.
  function finishPinMove() {
    window.setTimeout(function () { drawCalibration(true); }, 0);
    reportCorners();
    send('calibration-select:-1');
    suppressMapClickUntil = Date.now() + 350;
  }

  // On the vector map a pin follows the pointer once it has moved 4 px; the map does not pan
  // meanwhile. A press without such a move is a tap that picks the corner for editing.
  function attachVectorPinDrag(pin, index) {
    pin.element.addEventListener('pointerdown', function (event) {
      event.stopPropagation();
      event.preventDefault();
      dragging = { index: index, pin: pin, x: event.clientX, y: event.clientY, moved: false };
    });
  }

  function vectorPinMove(event) {
    if (!dragging || !dragging.pin) {
      return;
    }
    if (!dragging.moved) {
      var dx = event.clientX - dragging.x;
      var dy = event.clientY - dragging.y;
      if (Math.sqrt(dx * dx + dy * dy) < 4) {
        return;
      }
      dragging.moved = true;
      dragging.pin.element.classList.add('vm-dragging');
      setMapOption('disableDragging', true);
    }
    var pair = pointerToPair(event);
    if (!validPair(pair)) {
      return;
    }
    corners[dragging.index] = pair;
    moveElementMarker(dragging.pin.marker, pair);
    drawCalibrationShape();
  }

  function vectorPinRelease(cancelled) {
    if (!dragging || !dragging.pin) {
      return;
    }
    var index = dragging.index;
    var moved = dragging.moved;
    dragging = null;
    setMapOption('disableDragging', !(lastPayload && lastPayload.interactive));
    suppressMapClickUntil = Date.now() + 350;
    if (moved) {
      resetRotation();
      finishPinMove();
    } else if (!cancelled) {
      send('calibration-select:' + index);
    }
  }

  function listenForVectorPinDrags() {
    window.addEventListener('pointermove', vectorPinMove);
    window.addEventListener('pointerup', function () { vectorPinRelease(false); });
    window.addEventListener('pointercancel', function () { vectorPinRelease(true); });
  }

  function attachLeafletPinDrag(pin, index) {
    var lastDragEnd = 0;
    pin.marker.on('dragstart', function () {
      dragging = { index: index, moved: false };
      pin.element.classList.add('vm-dragging');
    });
    pin.marker.on('drag', function () {
      var ll = pin.marker.getLatLng();
      var pair = [ll.lng, ll.lat];
      if (!validPair(pair) || !dragging) {
        return;
      }
      dragging.moved = true;
      corners[index] = pair;
      drawCalibrationShape();
    });
    pin.marker.on('dragend', function () {
      var moved = dragging && dragging.moved;
      dragging = null;
      lastDragEnd = Date.now();
      suppressMapClickUntil = lastDragEnd + 350;
      if (moved) {
        resetRotation();
        finishPinMove();
      } else {
        pin.element.classList.remove('vm-dragging');
      }
    });
    pin.marker.on('click', function (event) {
      if (event && event.originalEvent && L.DomEvent) {
        L.DomEvent.stopPropagation(event.originalEvent);
      }
      suppressMapClickUntil = Date.now() + 350;
      if (Date.now() - lastDragEnd < 350) {
        return;
      }
      send('calibration-select:' + index);
    });
  }

  function drawCalibration(force) {
    var enabled = calibrationEnabled();
    var shown = enabled ? corners : [];
    var key = JSON.stringify(shown) + '|' + (enabled ? editingIndex() : -1);
    if (!force && key === drawnCalibrationKey) {
      return;
    }
    drawnCalibrationKey = key;
    clearPins();
    removeObject(calibrationShape);
    calibrationShape = null;
    if (!enabled) {
      return;
    }
    var editing = editingIndex();
    shown.forEach(function (pair, index) {
      var element = document.createElement('div');
      element.className = index === editing ? 'vm-pin vm-editing' : 'vm-pin';
      var letter = document.createElement('div');
      letter.className = 'vm-pin-letter';
      letter.textContent = LETTERS[index] || '?';
      var hint = document.createElement('div');
      hint.className = 'vm-pin-hint';
      hint.textContent = 'ТЯНИТЕ';
      element.appendChild(letter);
      element.appendChild(hint);
      var pin = { element: element, marker: addElementMarker(pair, element, 2000 + index, true) };
      pins.push(pin);
      if (SATELLITE) {
        attachLeafletPinDrag(pin, index);
      } else {
        attachVectorPinDrag(pin, index);
      }
    });
    drawCalibrationShape();
  }

  function setCornersFromPayload(p) {
    if (dragging) {
      return;
    }
    var incoming = validPairs(p.calibration_corners).slice(0, 4);
    if (JSON.stringify(incoming) !== JSON.stringify(corners)) {
      corners = incoming;
      resetRotation();
    }
  }

  function handleMapClick(pair) {
    if (!calibrationEnabled() || !validPair(pair) || dragging || Date.now() < suppressMapClickUntil) {
      return;
    }
    var editing = editingIndex();
    if (editing >= 0) {
      corners[editing] = pair;
      resetRotation();
      drawCalibration(true);
      reportCorners();
      send('calibration-select:-1');
      return;
    }
    if (lastPayload.calibration_mode === 'rectangle') {
      if (corners.length === 0) {
        corners = [pair];
      } else if (corners.length === 1) {
        var a = project(corners[0]);
        var b = project(pair);
        var left = Math.min(a[0], b[0]);
        var right = Math.max(a[0], b[0]);
        var top = Math.min(a[1], b[1]);
        var bottom = Math.max(a[1], b[1]);
        var rectangle = [[left, top], [right, top], [right, bottom], [left, bottom]].map(unproject);
        if (!rectangle.every(validPair)) {
          return;
        }
        corners = rectangle;
      } else {
        return;
      }
    } else {
      if (corners.length >= 4) {
        return;
      }
      corners.push(pair);
    }
    resetRotation();
    drawCalibration(true);
    reportCorners();
  }

  // --- field outline --------------------------------------------------------------------

  function drawField(p) {
    var field = validPairs(p.field_corners);
    var wanted = (!p.calibration_enabled && field.length === 4 && Array.isArray(p.field_corners) &&
      p.field_corners.length === 4) ? field : [];
    var key = JSON.stringify(wanted);
    if (key === drawnFieldKey) {
      return;
    }
    drawnFieldKey = key;
    removeObject(fieldOutline);
    fieldOutline = null;
    if (wanted.length === 4) {
      fieldOutline = addPolygon(wanted, 2, true, 0.05);
    }
  }

  // --- orientation ----------------------------------------------------------------------

  function longestEdge(quad) {
    var best = null;
    var bestLength = -1;
    for (var i = 0; i < 4; i += 1) {
      var a = quad[i];
      var b = quad[(i + 1) % 4];
      var length = metres(a, b);
      if (length > bestLength) {
        bestLength = length;
        best = [a, b];
      }
    }
    return bestLength > 0 ? best : null;
  }

  function mean(pairs) {
    var sx = 0;
    var sy = 0;
    pairs.forEach(function (p) { sx += p[0]; sy += p[1]; });
    return [sx / pairs.length, sy / pairs.length];
  }

  function localXY(origin, pair) {
    var cos = Math.cos(origin[1] * Math.PI / 180);
    return [(pair[0] - origin[0]) * M_PER_DEG_LON * cos, (pair[1] - origin[1]) * M_PER_DEG_LAT];
  }

  function segmentDistance(p, a, b) {
    var dx = b[0] - a[0];
    var dy = b[1] - a[1];
    var lengthSq = dx * dx + dy * dy;
    var t = lengthSq > 0 ? clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / lengthSq, 0, 1) : 0;
    var x = a[0] + dx * t - p[0];
    var y = a[1] + dy * t - p[1];
    return Math.sqrt(x * x + y * y);
  }

  function insidePolygon(p, polygon) {
    var inside = false;
    for (var i = 0, j = polygon.length - 1; i < polygon.length; j = i, i += 1) {
      var a = polygon[i];
      var b = polygon[j];
      if ((a[1] > p[1]) !== (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) {
        inside = !inside;
      }
    }
    return inside;
  }

  // The long axis of the calibrated field, when the data lie on that field (and not on a
  // neighbouring one calibrated earlier).
  function calibratedLongAxis(fieldCorners, positions) {
    if (fieldCorners.length !== 4 || positions.length < 1) {
      return null;
    }
    var centre = mean(fieldCorners);
    if (metres(centre, mean(positions)) > 120) {
      return null;
    }
    var polygon = fieldCorners.map(function (c) { return localXY(centre, c); });
    var needed = Math.max(1, Math.ceil(positions.length * 0.25));
    var near = 0;
    positions.forEach(function (position) {
      var p = localXY(centre, position);
      if (insidePolygon(p, polygon)) {
        near += 1;
        return;
      }
      for (var i = 0; i < 4; i += 1) {
        if (segmentDistance(p, polygon[i], polygon[(i + 1) % 4]) <= 20) {
          near += 1;
          return;
        }
      }
    });
    return near >= needed ? longestEdge(fieldCorners) : null;
  }

  function principalAxis(points) {
    var step = Math.max(1, Math.floor(points.length / 1200));
    var sample = [];
    for (var i = 0; i < points.length; i += step) {
      sample.push(points[i]);
    }
    var centre = mean(sample);
    var scale = Math.max(0.2, Math.cos(centre[1] * Math.PI / 180));
    var xx = 0;
    var xy = 0;
    var yy = 0;
    sample.forEach(function (p) {
      var x = (p[0] - centre[0]) * scale;
      var y = p[1] - centre[1];
      xx += x * x;
      xy += x * y;
      yy += y * y;
    });
    xx /= sample.length;
    xy /= sample.length;
    yy /= sample.length;
    if (xx + yy < 1e-14) {
      return null;
    }
    var angle = 0.5 * Math.atan2(2 * xy, xx - yy);
    var ux = Math.cos(angle);
    var uy = Math.sin(angle);
    var min = Infinity;
    var max = -Infinity;
    var minPoint = null;
    var maxPoint = null;
    sample.forEach(function (p) {
      var s = (p[0] - centre[0]) * scale * ux + (p[1] - centre[1]) * uy;
      if (s < min) {
        min = s;
        minPoint = p;
      }
      if (s > max) {
        max = s;
        maxPoint = p;
      }
    });
    var spread = max - min;
    if (!isFinite(spread) || spread < 1e-7) {
      return null;
    }
    return [minPoint, maxPoint];
  }

  function dominantAxis(p, points, currents) {
    if (p.calibration_enabled && corners.length >= 4) {
      return longestEdge(corners.slice(0, 4));
    }
    var field = validPairs(p.field_corners);
    var axis = calibratedLongAxis(field.length === 4 ? field : [], currents.length ? currents : points);
    if (axis) {
      return axis;
    }
    return points.length >= 8 ? principalAxis(points) : null;
  }

  function screenAngle(axis) {
    var a = project(axis[0]);
    var b = project(axis[1]);
    var dx = b[0] - a[0];
    var dy = b[1] - a[1];
    if (!isNum(dx) || !isNum(dy) || (dx === 0 && dy === 0)) {
      return null;
    }
    var angle = Math.atan2(dy, dx) * 180 / Math.PI;
    while (angle > 90) {
      angle -= 180;
    }
    while (angle <= -90) {
      angle += 180;
    }
    return angle;
  }

  function applyRotation(p, points, currents) {
    var offset = payloadOffset();
    if (baseRotation !== null) {
      setRotation(baseRotation + offset);
      return;
    }
    if (measuring) {
      return;
    }
    var axis = dominantAxis(p, points, currents);
    if (!axis) {
      setRotation(offset);
      return;
    }
    measuring = true;
    measureToken += 1;
    var token = measureToken;
    setRotation(0);
    function finish(base) {
      measuring = false;
      baseRotation = base;
      setRotation(base + payloadOffset());
    }
    window.setTimeout(function () {
      if (token !== measureToken || !map) {
        return;
      }
      var angle = screenAngle(axis);
      if (angle === null || Math.abs(angle) < 0.5) {
        finish(0);
        return;
      }
      setRotation(-angle);
      window.setTimeout(function () {
        if (token !== measureToken || !map) {
          return;
        }
        var remaining = screenAngle(axis);
        var useOpposite = remaining !== null && Math.abs(remaining) > Math.max(2, 0.75 * Math.abs(angle));
        finish(useOpposite ? angle : -angle);
      }, 90);
    }, 90);
  }

  // --- camera ---------------------------------------------------------------------------

  function fit(target) {
    var minLon = Infinity;
    var minLat = Infinity;
    var maxLon = -Infinity;
    var maxLat = -Infinity;
    target.forEach(function (p) {
      minLon = Math.min(minLon, p[0]);
      maxLon = Math.max(maxLon, p[0]);
      minLat = Math.min(minLat, p[1]);
      maxLat = Math.max(maxLat, p[1]);
    });
    if (target.length === 1 || (minLon === maxLon && minLat === maxLat)) {
      if (SATELLITE) {
        map.setView(toLatLng(target[0]), 18, { animate: false });
      } else {
        map.setCenter(target[0], { duration: 0 });
        map.setZoom(18, { duration: 0 });
      }
      return;
    }
    if (SATELLITE) {
      map.fitBounds([[minLat, minLon], [maxLat, maxLon]], { padding: [64, 64], maxZoom: 19, animate: false });
    } else {
      map.fitBounds({ southWest: [minLon, minLat], northEast: [maxLon, maxLat] },
        { padding: { top: 64, right: 64, bottom: 64, left: 64 }, animation: { duration: 0 } });
    }
  }

  function follow(currents) {
    var centre = mean(currents);
    if (SATELLITE) {
      map.panTo(toLatLng(centre), { animate: true, duration: 0.68 });
    } else {
      map.setCenter(centre, { duration: 680 });
    }
  }

  // --- render ---------------------------------------------------------------------------

  function applyInteractive(interactive) {
    if (SATELLITE) {
      ['dragging', 'touchZoom', 'doubleClickZoom', 'scrollWheelZoom', 'boxZoom', 'keyboard'].forEach(function (name) {
        var handler = map[name];
        if (handler) {
          if (interactive) {
            handler.enable();
          } else {
            handler.disable();
          }
        }
      });
    } else if (!dragging) {
      setMapOption('disableDragging', !interactive);
    }
  }

  function render(input) {
    try {
      var p = typeof input === 'string' ? JSON.parse(input) : input;
      if (!p || typeof p !== 'object' || Array.isArray(p)) {
        throw new Error('payload');
      }
      if (!map) {
        return;
      }

      // 1. A new data set (outside Live) refits the camera and measures the orientation again.
      lastPayload = p;
      var key = String(p.dataset_key === undefined || p.dataset_key === null ? '' : p.dataset_key);
      if (datasetKey === null || (!p.live && key !== datasetKey)) {
        datasetKey = key;
        firstFitArmed = true;
        resetRotation();
      }

      // 2. Cursor and interaction.
      containerOf().classList.toggle('vm-crosshair', !!p.calibration_enabled);
      applyInteractive(!!p.interactive);

      // 3. Track lines.
      trackLines.forEach(removeObject);
      trackLines = [];
      var tracks = Array.isArray(p.tracks) ? p.tracks : [];
      var allCoords = [];
      var currents = [];
      var drawnIds = {};
      tracks.forEach(function (track) {
        if (!track || typeof track !== 'object') {
          return;
        }
        var color = safeColor(track.color);
        var segments = [];
        var segment = [];
        (Array.isArray(track.points) ? track.points : []).forEach(function (point) {
          var pair = pointPair(point);
          if (!pair) {
            return;
          }
          if (point.break_before === true && segment.length) {
            segments.push(segment);
            segment = [];
          }
          segment.push(pair);
          allCoords.push(pair);
        });
        if (segment.length) {
          segments.push(segment);
        }
        if (p.show_trace) {
          segments.forEach(function (coords) {
            if (coords.length < 2) {
              return;
            }
            if (track.selected) {
              trackLines.push(addLine(coords, color, 4, 1, false));
            } else if (SATELLITE) {
              trackLines.push(addLine(coords, color, 2, 0.55, false));
            } else {
              trackLines.push(addLine(coords, color + '88', 2, 1, false));
            }
          });
        }

        // 4. The player's marker at the current point.
        var current = pointPair(track.current);
        if (!current) {
          return;
        }
        currents.push(current);
        if (!p.show_players) {
          return;
        }
        var id = String(track.id);
        drawnIds[id] = true;
        var zIndex = track.selected ? 1000 : 100;
        var m = markers[id];
        if (!m) {
          var view = buildPlayerElement();
          m = { view: view, marker: addElementMarker(current, view.root, zIndex, false), current: current,
                target: current, token: 0, raf: 0, removed: false };
          markers[id] = m;
        } else {
          setMarkerZ(m.marker, zIndex);
          moveMarker(m, current, !!(p.live || p.smooth_player_motion), p.player_motion_duration_ms);
        }
        updatePlayerElement(m.view, track, track.current, !!p.show_labels);
      });
      Object.keys(markers).forEach(function (id) {
        if (!drawnIds[id]) {
          removeMarker(id);
        }
      });

      // 5. Calibration pins or the field outline.
      setCornersFromPayload(p);
      drawCalibration(false);
      drawField(p);

      // 6. Camera.
      var target = [];
      if (corners.length) {
        target = corners.slice();
      } else if (currents.length) {
        target = currents;
      } else if (allCoords.length) {
        target = allCoords;
      } else if (validPair(p.initial_center)) {
        target = [[p.initial_center[0], p.initial_center[1]]];
      }
      if (firstFitArmed && target.length) {
        fit(target);
        firstFitArmed = false;
      } else if (p.live && p.follow && currents.length) {
        follow(currents);
      }

      // 7. Orientation.
      var orientation = validPairs(p.orientation_points);
      applyRotation(p, orientation.length ? orientation : allCoords, currents);

      // 8. Size and tilt.
      if (SATELLITE) {
        map.invalidateSize();
      } else {
        map.setPitch(isNum(p.pitch) ? p.pitch : 0, { duration: 160 });
      }
    } catch (e) {
      send('error:Не удалось обновить GPS на карте');
    }
  }

  window.velmorandaUpdate = function (input) {
    render(input);
  };

  // --- start-up -------------------------------------------------------------------------

  var tileErrors = 0;
  var tileErrorSent = false;

  function startSatellite() {
    if (typeof L === 'undefined' || !cfg.satellite_url) {
      throw new Error('satellite engine');
    }
    map = L.map('map', {
      center: [52.425, 30.985], zoom: 16, zoomControl: false, attributionControl: false,
      preferCanvas: true, rotate: true, bearing: 0, touchRotate: true, rotateControl: false
    });
    L.control.zoom({ position: 'topright' }).addTo(map);
    L.control.attribution({ position: 'bottomleft', prefix: false }).addTo(map);
    var tiles = L.tileLayer(cfg.satellite_url, {
      attribution: cfg.satellite_attribution || 'MapTiler', minZoom: 0, maxZoom: 22, maxNativeZoom: 20,
      tileSize: 256, detectRetina: false, crossOrigin: true, keepBuffer: 3, updateWhenIdle: false
    });
    tiles.on('tileload', function () { tileErrors = 0; });
    tiles.on('tileerror', function () {
      tileErrors += 1;
      if (tileErrors >= 4 && !tileErrorSent) {
        tileErrorSent = true;
        send('error:Спутниковые снимки не загрузились — проверьте ключ MapTiler');
      }
    });
    tiles.addTo(map);
    map.on('click', function (event) {
      handleMapClick([event.latlng.lng, event.latlng.lat]);
    });
    window.setTimeout(function () { if (map) { map.invalidateSize(); } }, 0);
  }

  function startVectorMap() {
    if (typeof mapgl === 'undefined') {
      throw new Error('map engine');
    }
    map = new mapgl.Map('map', {
      key: cfg.key, center: [30.985, 52.425], zoom: 16, pitch: 0, rotation: 0, lang: 'ru',
      copyright: 'bottomLeft', controlsLayoutPadding: { top: 42, right: 4, bottom: 4, left: 4 },
      zoomControl: true, trafficControl: false, disableRotationByUserInteraction: false
    });
    map.on('click', function (event) {
      if (event && validPair(event.lngLat)) {
        handleMapClick([event.lngLat[0], event.lngLat[1]]);
      }
    });
    listenForVectorPinDrags();
  }

  connectBridge();
  try {
    if (SATELLITE) {
      startSatellite();
    } else {
      startVectorMap();
    }
    send('ready');
  } catch (e) {
    map = null;
    send(SATELLITE ? 'error:Не удалось открыть спутниковую карту' : 'error:Проверьте ключ 2ГИС и доступ к сети');
  }
})();
