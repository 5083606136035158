// A stand-in for the vector web map's script, served by the test's local server so the real
// map page runs in the real web view without the network. It keeps what the page asked of it
// where the test can read it, and lets the test click the map.
(function () {
  'use strict';
  var handlers = {};
  var state = { maps: 0, options: null, polylines: [], polygons: [], htmlMarkers: [], rotation: 0, pitch: 0,
                center: null, zoom: null, bounds: null, dragging: true };

  function remove(list, item) {
    var index = list.indexOf(item);
    if (index >= 0) {
      list.splice(index, 1);
    }
  }

  function Map(id, options) {
    if (!document.getElementById(id)) {
      throw new Error('no map element');
    }
    state.maps += 1;
    state.options = options;
    state.center = options.center;
    state.zoom = options.zoom;
  }
  Map.prototype.on = function (name, handler) { (handlers[name] = handlers[name] || []).push(handler); };
  Map.prototype.project = function (c) { return [(c[0] - 30) * 100000, (60 - c[1]) * 100000]; };
  Map.prototype.unproject = function (p) { return [p[0] / 100000 + 30, 60 - p[1] / 100000]; };
  Map.prototype.setRotation = function (degrees) { state.rotation = degrees; };
  Map.prototype.setPitch = function (degrees) { state.pitch = degrees; };
  Map.prototype.setCenter = function (centre) { state.center = centre; };
  Map.prototype.setZoom = function (zoom) { state.zoom = zoom; };
  Map.prototype.fitBounds = function (bounds) { state.bounds = bounds; };
  Map.prototype.setOption = function (name, value) {
    if (name === 'disableDragging') {
      state.dragging = !value;
    }
  };

  function Polyline(map, options) { this.options = options; state.polylines.push(this); }
  Polyline.prototype.destroy = function () { remove(state.polylines, this); };

  function Polygon(map, options) { this.options = options; state.polygons.push(this); }
  Polygon.prototype.destroy = function () { remove(state.polygons, this); };

  function HtmlMarker(map, options) {
    this.options = options;
    this.coordinates = options.coordinates;
    this.element = options.html;
    document.body.appendChild(this.element);
    state.htmlMarkers.push(this);
  }
  HtmlMarker.prototype.setCoordinates = function (c) { this.coordinates = c; };
  HtmlMarker.prototype.destroy = function () {
    if (this.element.parentNode) {
      this.element.parentNode.removeChild(this.element);
    }
    remove(state.htmlMarkers, this);
  };

  window.mapgl = { Map: Map, Polyline: Polyline, Polygon: Polygon, HtmlMarker: HtmlMarker };

  window.mapglStub = {
    summary: function () {
      return JSON.stringify({
        maps: state.maps,
        lang: state.options ? state.options.lang : null,
        lines: state.polylines.map(function (line) { return line.options.coordinates.length; }),
        markers: state.htmlMarkers.map(function (marker) { return marker.element.textContent; }),
        pitch: state.pitch,
        dragging: state.dragging
      });
    },
    click: function (lon, lat) {
      (handlers.click || []).forEach(function (handler) { handler({ lngLat: [lon, lat] }); });
    }
  };
})();
