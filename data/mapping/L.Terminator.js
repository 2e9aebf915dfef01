// Quorvane's day/night layer for Leaflet: the part of the world in darkness
// at a given time, as one polygon (the sun's position from the usual low-
// precision almanac formulas, good to a fraction of a degree).
(function () {
  "use strict";
  var RAD = Math.PI / 180;

  function julian(date) {
    return date.getTime() / 86400000 + 2440587.5;
  }

  // The subsolar point: declination and longitude in degrees.
  function sunPosition(date) {
    var n = julian(date) - 2451545.0;
    var L = (280.460 + 0.9856474 * n) % 360;
    var g = ((357.528 + 0.9856003 * n) % 360) * RAD;
    var lambda = (L + 1.915 * Math.sin(g) + 0.020 * Math.sin(2 * g)) * RAD;
    var epsilon = (23.439 - 0.0000004 * n) * RAD;
    var ra = Math.atan2(Math.cos(epsilon) * Math.sin(lambda), Math.cos(lambda));
    var dec = Math.asin(Math.sin(epsilon) * Math.sin(lambda));
    // Greenwich mean sidereal time in degrees.
    var gmst = (280.46061837 + 360.98564736629 * n) % 360;
    var lon = ra / RAD - gmst;
    lon = ((lon + 540) % 360) - 180;
    return { dec: dec / RAD, lon: lon };
  }

  function nightPolygon(date, step) {
    var sun = sunPosition(date);
    var tanDec = Math.tan((Math.abs(sun.dec) < 0.01 ? 0.01 : sun.dec) * RAD);
    var points = [];
    for (var lon = -180; lon <= 180; lon += step) {
      var lat = Math.atan(-Math.cos((lon - sun.lon) * RAD) / tanDec) / RAD;
      points.push([lat, lon]);
    }
    // The dark side is the pole away from the sun.
    var pole = sun.dec > 0 ? -90 : 90;
    points.push([pole, 180]);
    points.push([pole, -180]);
    return points;
  }

  L.Terminator = L.Polygon.extend({
    options: {
      color: "#000",
      weight: 0,
      fillColor: "#000",
      fillOpacity: 0.35,
      interactive: false,
      className: "qv-night",
      resolution: 2,
      time: null
    },
    initialize: function (options) {
      L.Util.setOptions(this, options);
      L.Polygon.prototype.initialize.call(this, nightPolygon(this.options.time || new Date(), this.options.resolution), this.options);
    },
    setTime: function (date) {
      this.options.time = date || new Date();
      this.setLatLngs(nightPolygon(this.options.time, this.options.resolution));
      return this;
    }
  });
  L.terminator = function (options) {
    return new L.Terminator(options);
  };
  L.Terminator.sunPosition = sunPosition;
})();
